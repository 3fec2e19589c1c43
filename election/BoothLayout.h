#pragma once

#include "election/BoothLook.h"

#include <QObject>
#include <QSize>

class QLabel;
class QWidget;
class TFormPadrao;

// Sizes the booth to the room it has, from 1024 by 768 screens up, in either look: the window
// to its screen, then the keys, the digit boxes, the picture, the names' type and the ballot
// screen to the window. It follows every resize (full screen, window) and every new text, so a
// long name wraps or shrinks inside the screen instead of running under the instructions or
// pushing the keypad out of sight.
class TBoothLayout final : public QObject {
public:
    explicit TBoothLayout(TFormPadrao* booth);

    // Puts the look's type sizes into the sizes, at once.
    void SetLook(const TBoothLook& look);
    // A window (not full screen) at its designed size where its screen has the room, smaller
    // where it has not, down to what a 1024 by 768 screen leaves; centred on its screen. The high
    // contrast look's larger type asks for a larger window.
    void FitWindow(const QSize& designed);
    // Sizes everything to the room the content panel has now.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keys at `scale` of their designed size, never smaller than their captions; returns
    // the room the keypad's column needs.
    QSize SizeKeypad(double scale);
    // The ballot screen's contents with the picture, the names' type and the digit boxes at
    // these parts of their designed sizes; returns the height they need at the screen's width.
    int SizeScreen(int width, double picture, double type, double boxes);
    // "FIM" and the database notice cover their parts of the ballot screen, whatever its size.
    void CoverScreen();

    // Kept as widgets: the filter may still hear them while the booth is being destroyed.
    QWidget* booth_;
    QWidget* content_;
    QWidget* screen_;
    QLabel* picture_;
    TBoothLook look_;
    QSize designed_;
    bool fitting_ = false;
};
