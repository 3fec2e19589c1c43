#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The booth is a kiosk. While it is on screen, the windows it was opened from (the start form
// and the login behind it) take no input, cannot be closed and hand the focus back to the
// booth; windows that were already usable beside it, such as a release station, stay usable.
// Closing the booth or taking it out of full screen needs the administrator.
class TBoothKeeper final : public QObject {
    Q_OBJECT

public:
    explicit TBoothKeeper(QWidget* booth);
    ~TBoothKeeper() override;

    // The booth is shown: its owner windows are locked, once.
    void LockOwners();
    // The booth closed: its owner windows are usable again, the nearest one in front.
    void ReleaseOwners();
    bool IsLocking() const { return !locked_.isEmpty(); }

    // "Senha do administrador" over the booth; true once the administrator confirmed.
    bool AdministratorAllows(const QString& action) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsLocked(const QObject* window) const;

    QWidget* booth_ = nullptr;
    QList<QPointer<QWidget>> locked_;
};
