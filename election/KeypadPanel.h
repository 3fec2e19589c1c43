#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

// One key of the booth's keypad: a coloured panel with its caption centred, drawn like the
// key of a ballot box. It never takes the focus, so every key press reaches the booth window.
// Its colour is the palette's window colour, its caption colour the window text colour.
class TKeypadPanel : public QFrame {
    Q_OBJECT

public:
    TKeypadPanel(const QString& name, const QString& caption, QWidget* parent);

    QString Caption() const { return caption_; }
    void SetColors(const QColor& face, const QColor& caption);
    // A closed keypad fades the caption halfway into the face, never below this contrast.
    void SetIdleMinimumContrast(double ratio);
    // The press feedback: lowered while the mouse holds the key down, none otherwise.
    void SetBevelLowered(bool lowered);
    bool IsBevelLowered() const { return lowered_; }

Q_SIGNALS:
    void MouseDown();
    void MouseUp();
    // Released over the key, as a click.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    bool lowered_ = false;
    double idleMinimumContrast_ = 4.5;
};
