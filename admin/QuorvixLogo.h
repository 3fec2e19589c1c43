#pragma once

#include <QPixmap>

// The program's logo, drawn by the program itself: a ballot box taking a ticked paper over the
// product name.
namespace QuorvixLogo {

// The logo fitted into width × height pixels, centred, on a transparent background.
QPixmap Pixmap(int width, int height);

// The emblem alone (the ballot box on its disc), filling a square: the programs' menu icon.
QPixmap Emblem(int side);

} // namespace QuorvixLogo
