#pragma once

#include <QPixmap>

// The picture the import window shows: a spreadsheet laid out the way the import reads it
// (titles in the first line, then SERIE, NOME, RA and DIGITO in columns A to D).
namespace SheetLayoutPicture {

QPixmap Render();

} // namespace SheetLayoutPicture
