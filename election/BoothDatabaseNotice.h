#pragma once

#include <QString>

class QLabel;
class QWidget;

// A waiting booth that cannot reach the database says so on its own screen, with no dialog to
// close: the poll goes on and the notice goes once the database answers again. The engine's text
// goes to the log when the problem starts, not to the screen.
class TBoothDatabaseNotice {
public:
    // The notice covers the lower part of `screen`.
    explicit TBoothDatabaseNotice(QWidget* screen);

    void Show(const QString& engineText);
    void Clear();
    bool IsShown() const { return !shownError_.isEmpty(); }

    static const QString Text;

private:
    QLabel* label_ = nullptr;
    QString shownError_;
};
