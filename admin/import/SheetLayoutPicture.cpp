/*
 * Paints a small spreadsheet into a pixmap: a header of column letters and line numbers, a bold
 * title row, five sample voter rows, and an italic note on how to save the file. The constants fix
 * the geometry, Rows supplies the text, and Cell draws each box with fill, grid line and padded
 * text. Render builds a new pixmap on each call.
 */
#include "admin/import/SheetLayoutPicture.h"

#include <QFont>
#include <QPainter>
#include <QStringList>

namespace {

constexpr int RowHeight = 22;
constexpr int NumberWidth = 30;
// Columns, Letters and every row of Rows must match these four widths, or the at() lookups in
// Render go out of range.
constexpr int ColumnWidths[] = {62, 226, 104, 66};
constexpr int Columns = 4;

const QColor GridLine(0xC8, 0xC8, 0xC8);
const QColor HeaderFill(0xEC, 0xEC, 0xEC);
const QColor TitleFill(0xDD, 0xEB, 0xF7);
const QColor SelectedFrame(0x21, 0x73, 0x46);

const QStringList Letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                          QStringLiteral("D")};

QList<QStringList> Rows() {
    return {{QStringLiteral("SERIE"), QStringLiteral("NOME"), QStringLiteral("RA"),
             QStringLiteral("DIGITO")},
            {QStringLiteral("1A"), QStringLiteral("ANA CLARA MENDES"), QStringLiteral("1020304"),
             QStringLiteral("5")},
            {QStringLiteral("1A"), QStringLiteral("BRUNO HENRIQUE ALVES"),
             QStringLiteral("1020311"), QStringLiteral("X")},
            {QStringLiteral("2B"), QStringLiteral("CAMILA ROCHA LIMA"), QStringLiteral("1020422"),
             QStringLiteral("7")},
            {QStringLiteral("PF"), QStringLiteral("DANIELA FERREIRA"), QStringLiteral("23456789"),
             QStringLiteral("0")},
            {QStringLiteral("FU"), QStringLiteral("EDSON DOS SANTOS"), QStringLiteral("34567890"),
             QStringLiteral("2")}};
}

// Sums the line-number column and the four data columns: 30 + 62 + 226 + 104 + 66 = 488 pixels.
int TableWidth() {
    int width = NumberWidth;
    for (int column : ColumnWidths)
        width += column;
    return width;
}

void Cell(QPainter& painter, const QRect& cell, const QColor& fill, const QString& text,
          Qt::Alignment alignment) {
    painter.fillRect(cell, fill);
    painter.setPen(GridLine);
    painter.drawRect(cell);
    painter.setPen(Qt::black);
    // The 5-pixel inset keeps text off the grid lines on both sides.
    painter.drawText(cell.adjusted(5, 0, -5, 0), static_cast<int>(alignment | Qt::AlignVCenter),
                     text);
}

} // namespace

namespace SheetLayoutPicture {

QPixmap Render() {
    const QList<QStringList> rows = Rows();
    // One extra row for the column-letter header: with 6 rows this is 7 × 22 = 154 pixels.
    const int tableHeight = RowHeight * (static_cast<int>(rows.size()) + 1);
    // The extra pixel of width keeps the rightmost grid line inside the picture, and the 30 pixels
    // below the table hold the note, for a 489 × 184 pixmap.
    QPixmap picture(TableWidth() + 1, tableHeight + 30);
    // Transparent, so the 30-pixel note band shows the window's background.
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(13);
    painter.setFont(font);

    // Column letters and line numbers, as the spreadsheet shows them.
    Cell(painter, QRect(0, 0, NumberWidth, RowHeight), HeaderFill, QString(), Qt::AlignCenter);
    int x = NumberWidth;
    for (int column = 0; column < Columns; ++column) {
        Cell(painter, QRect(x, 0, ColumnWidths[column], RowHeight), HeaderFill, Letters.at(column),
             Qt::AlignCenter);
        x += ColumnWidths[column];
    }
    for (int row = 0; row < rows.size(); ++row) {
        // Row 0 is drawn one row down, below the letter header.
        const int y = RowHeight * (row + 1);
        Cell(painter, QRect(0, y, NumberWidth, RowHeight), HeaderFill, QString::number(row + 1),
             Qt::AlignCenter);
        QFont cellFont = font;
        cellFont.setBold(row == 0);
        painter.setFont(cellFont);
        x = NumberWidth;
        for (int column = 0; column < Columns; ++column) {
            Cell(painter, QRect(x, y, ColumnWidths[column], RowHeight),
                 row == 0 ? TitleFill : QColor(Qt::white), rows.at(row).at(column),
                 column == 1 ? Qt::AlignLeft : Qt::AlignCenter);
            x += ColumnWidths[column];
        }
        // Restores the regular font after the bold title row.
        painter.setFont(font);
    }
    // The first cell selected, as a spreadsheet opens.
    painter.setPen(QPen(SelectedFrame, 2));
    // Frames cell A1, the first title cell.
    painter.drawRect(QRect(NumberWidth, RowHeight, ColumnWidths[0], RowHeight));

    QFont note = font;
    note.setItalic(true);
    painter.setFont(note);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(
        QRect(0, tableHeight + 6, TableWidth(), 22), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Excel: Salvar como \"CSV UTF-8\".   LibreOffice: \"Texto CSV\", "
                       "separador \";\"."));
    return picture;
}

} // namespace SheetLayoutPicture
