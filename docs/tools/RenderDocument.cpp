// Renders one of the user documents from its Markdown source into an A4 PDF, with Qt alone:
//
//     quorvix_render_document [--poster] --title TITLE --subtitle TEXT --version TEXT
//                             --logo LOGO.png SOURCE.md PICTURES_FOLDER OUTPUT.pdf
//
// A manual gets a cover, a running head and page numbers, and each top-level heading opens a
// page; a poster is one page whose text grows to fill it. Pictures named in the source are
// looked up in PICTURES_FOLDER and never drawn wider than the text.

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>

namespace {

// The house colour, used for headings, the cover's band, the running head's rule and the poster's
// frame.
const QColor Teal(0x1F, 0x5F, 0x66);
// The cover's upper background and the fill of every table's first row.
const QColor PaleTeal(0xDD, 0xEE, 0xEE);
const QColor Grey(0x66, 0x66, 0x66);
// Layout units are 96 to the inch: a window picture taken at 96 dpi keeps its real size.
constexpr int Dpi = 96;
// Each edge of a manual page and of the poster frame sits 0.8 inch, or 76.8 layout units, from the
// paper edge.
constexpr qreal Margin = 0.8 * Dpi;
// A band of 43.2 units above and below the manual's text, kept for the running head and the page
// foot.
constexpr qreal HeadHeight = 0.45 * Dpi;

// Filled by main from the named options and the three positional arguments, in the field order
// given here.
struct Options {
    QString title, subtitle, version, logo, source, pictures, output;
    bool poster = false;
};

// All drawn text, on the cover, in the running heads and in the document body, takes its font from
// here. The family is asked for by name, and the sans-serif style hint steers Qt's fallback when
// that family is missing.
QFont BodyFont(qreal points) {
    QFont font(QStringLiteral("Carlito"));
    // Without shaping no ligature is drawn: a ligature glyph ("ti", "fi", "ff", "ft") has no
    // letters behind it in the PDF's text, so searching and copying would lose them.
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    font.setPointSizeF(points);
    return font;
}

// Headings in the house colour, tables with thin rules, pictures centred and kept inside the text.
void Style(QTextDocument& document, qreal textWidth, const QString& pictures, bool poster) {
    // Only the level-1 headings after the first get a page break, so the first chapter starts on
    // the first page after the cover.
    bool firstHeading = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Ordinary paragraphs have level 0. Markdown headings come in with levels 1 and up.
        const int level = format.headingLevel();
        if (level > 0) {
            QTextCharFormat heading;
            heading.setForeground(Teal);
            heading.setFontWeight(QFont::Bold);
            const qreal base = document.defaultFont().pointSizeF();
            // The sizes scale from the document's default size. At the manual's 11 points, level 1
            // is 20.9, level 2 is 15.4, and level 3 and deeper are 12.65.
            heading.setFontPointSize(base * (level == 1 ? 1.9 : level == 2 ? 1.4 : 1.15));
            QTextCursor text(block);
            text.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            // Merging keeps any italic or code spans inside the heading and overrides only colour,
            // weight and size.
            text.mergeCharFormat(heading);
            // A level-1 heading starts a page, or the top of the poster, so it gets no space
            // above. Lower levels get 1.2 times the base, for example 13.2 at 11 points.
            format.setTopMargin(level == 1 ? 0 : base * 1.2);
            format.setBottomMargin(base * 0.6);
            // The poster must stay on one page, so it never breaks.
            if (level == 1 && !firstHeading && !poster)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            if (poster && level == 1)
                format.setAlignment(Qt::AlignHCenter);
            firstHeading = false;
        } else {
            // At 11 points, a paragraph gets 5.5 points of space below and 115% line spacing.
            format.setBottomMargin(document.defaultFont().pointSizeF() * 0.5);
            format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
        }
        // The block format is written back before the fragments are visited, because the picture
        // branch below reads it again and must keep these margins.
        QTextCursor(block).setBlockFormat(format);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fixed-pitch spans come from Markdown inline code. They are set at 0.85 times the
            // base size, for example 9.35 points in the manual.
            if (fragment.charFormat().fontFixedPitch()) {
                // File names and commands, a little smaller than the text around them.
                QTextCharFormat code;
                code.setFontPointSize(document.defaultFont().pointSizeF() * 0.85);
                code.setForeground(QColor(0x33, 0x33, 0x33));
                QTextCursor span(&document);
                span.setPosition(fragment.position());
                span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                span.mergeCharFormat(code);
                continue;
            }
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            // Picture names in the source are relative to the pictures folder.
            const QString file = pictures + QLatin1Char('/') + image.name();
            const QImage picture(file);
            // A missing picture is reported and its fragment is left as it was, so processing goes
            // on.
            if (picture.isNull()) {
                std::fprintf(stderr, "figura não encontrada: %s\n", qPrintable(file));
                continue;
            }
            // The fragment now names the full path, so the layout loads the file from the folder
            // given on the command line.
            image.setName(file);
            // A picture is never enlarged. Its width is capped at 92% of the text width in a
            // manual and 50% on a poster. With a text width of 640 the manual cap is 588.8, so an
            // 800×600 picture becomes 588.8×441.6.
            const qreal width = qMin<qreal>(picture.width(), textWidth * (poster ? 0.5 : 0.92));
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            QTextCursor picked(&document);
            picked.setPosition(fragment.position());
            picked.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Replaces the whole character format with the resized image format.
            picked.setCharFormat(image);
            // Reads the current block format so the margins set above survive when centring is
            // added.
            QTextBlockFormat centred = block.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            QTextCursor(block).setBlockFormat(centred);
        }
    }
    // Only tables directly under the root frame are reached.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.6);
        format.setBorderBrush(QColor(0xB0, 0xC4, 0xC6));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        // Tables span the full text width.
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
        // Row 0 is treated as the header and is bolded on the pale background.
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat head = cell.format();
            head.setBackground(PaleTeal);
            head.setFontWeight(QFont::Bold);
            cell.setFormat(head);
        }
    }
}

// Paints the first PDF page. The upper 62% is pale, with a 6-unit teal band below it. The logo is
// a square 38% of the page width, placed 12% from the top, and is skipped when it cannot be
// loaded. The title box is 70 units tall, starts at 66% of the height, and is followed by an
// 80-unit box that word-wraps the subtitle.
void DrawCover(QPainter& painter, const QRectF& page, const Options& options) {
    painter.fillRect(QRectF(0, 0, page.width(), page.height() * 0.62), PaleTeal);
    painter.fillRect(QRectF(0, page.height() * 0.62, page.width(), 6), Teal);
    const QImage logo(options.logo);
    if (!logo.isNull()) {
        const qreal side = page.width() * 0.38;
        painter.drawImage(QRectF((page.width() - side) / 2, page.height() * 0.12, side, side),
                          logo);
    }
    painter.setPen(Teal);
    QFont title = BodyFont(34);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(Margin, page.height() * 0.66, page.width() - 2 * Margin, 70),
                     Qt::AlignHCenter | Qt::AlignVCenter, options.title);
    painter.setPen(Qt::black);
    painter.setFont(BodyFont(15));
    painter.drawText(QRectF(Margin, page.height() * 0.66 + 70, page.width() - 2 * Margin, 80),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, options.subtitle);
    painter.setPen(Grey);
    painter.setFont(BodyFont(11));
    // The version line rests on the bottom margin.
    painter.drawText(QRectF(Margin, page.height() - Margin - 40, page.width() - 2 * Margin, 40),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Quorvix ") + options.version +
                         QStringLiteral("  ·  Equipe Quorvix"));
}

bool RenderManual(QTextDocument& document, QPdfWriter& writer, const Options& options) {
    // Page size in 96-dpi units. main sets zero margins, so the full rectangle is the whole sheet.
    const QRectF page(QPointF(0, 0), writer.pageLayout().fullRectPixels(Dpi).size());
    // The text height leaves a Margin and a HeadHeight band at both top and bottom.
    const QSizeF body(page.width() - 2 * Margin, page.height() - 2 * Margin - 2 * HeadHeight);
    document.setPageSize(body);
    Style(document, body.width(), options.pictures, false);
    // The size is set again after styling, and the page count is read only then, so it counts the
    // styled text.
    document.setPageSize(body);
    const int pages = document.pageCount();

    QPainter painter(&writer);
    // A painter that cannot start leaves nothing written, and main reports the output file.
    if (!painter.isActive())
        return false;
    // The cover is page one of the PDF but is not counted, so "Página 1" is the first text page.
    DrawCover(painter, page, options);
    for (int index = 0; index < pages; ++index) {
        // Every text page starts with newPage, which leaves the cover alone on its page.
        writer.newPage();
        painter.setPen(Grey);
        painter.setFont(BodyFont(9));
        // The head text takes 70% of the band, and the rule is drawn at 75%.
        const QRectF head(Margin, Margin, body.width(), HeadHeight * 0.7);
        painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvix"));
        painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, options.title);
        painter.setPen(QPen(Teal, 1));
        painter.drawLine(QPointF(Margin, Margin + HeadHeight * 0.75),
                         QPointF(Margin + body.width(), Margin + HeadHeight * 0.75));
        const QRectF foot(Margin, page.height() - Margin - HeadHeight * 0.7, body.width(),
                          HeadHeight * 0.7);
        painter.setPen(Grey);
        // For example, "Página 3 de 12".
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(index + 1).arg(pages));
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Versão ") + options.version);

        painter.save();
        // Shifts the document up so that its slice for this page lands just below the head. With
        // index 2 and a body height of 900, y moves by Margin + HeadHeight − 1800, and the clip
        // covers 1800 to 2700.
        painter.translate(Margin, Margin + HeadHeight - index * body.height());
        document.drawContents(&painter,
                              QRectF(0, index * body.height(), body.width(), body.height()));
        // Restoring drops the translation, so it does not pile up from page to page.
        painter.restore();
    }
    return true;
}

bool RenderPoster(const QString& markdown, QPdfWriter& writer, const Options& options) {
    const QRectF page(QPointF(0, 0), writer.pageLayout().fullRectPixels(Dpi).size());
    // Padding between the frame and the text, at 60% of the margin.
    const qreal inner = Margin * 0.6;
    // The upper part of the frame keeps room for the logo.
    const qreal logoRoom = page.height() * 0.17;
    const QSizeF body(page.width() - 2 * Margin - 2 * inner,
                      page.height() - 2 * Margin - 2 * inner - logoRoom);
    // The largest type with which the text still fits on the page.
    QTextDocument document;
    // Tries sizes from 30 points down to 9 in half-point steps. Each try rebuilds the document
    // from the Markdown, since Style changes formats and scales from the default font. If nothing
    // fits, the 9-point layout is kept.
    for (qreal points = 30; points >= 9; points -= 0.5) {
        document.clear();
        document.setDefaultFont(BodyFont(points));
        document.setMarkdown(markdown);
        // The wrapping width, which size().height() then measures against.
        document.setTextWidth(body.width());
        Style(document, body.width(), options.pictures, true);
        if (document.size().height() <= body.height())
            break;
    }
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    painter.setPen(QPen(Teal, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(
        QRectF(Margin, Margin, page.width() - 2 * Margin, page.height() - 2 * Margin), 18, 18);
    // The text is centred vertically in the space below the logo room. Any space left over moves
    // it down and gives the logo more room.
    const qreal top = Margin + inner + logoRoom + (body.height() - document.size().height()) / 2;
    const QImage logo(options.logo);
    // The logo fills the gap from just inside the frame to the text, capped at 22% of the page
    // width. It is drawn only when that gap exceeds 0.6 inch (57.6 units).
    const qreal side = qMin(top - Margin - inner * 0.5, page.width() * 0.22);
    if (!logo.isNull() && side > Dpi * 0.6)
        painter.drawImage(QRectF((page.width() - side) / 2, Margin + inner * 0.5, side, side),
                          logo);
    painter.translate(Margin + inner, top);
    // With no clip rectangle, the whole document is drawn at the translated origin.
    document.drawContents(&painter);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption poster(QStringLiteral("poster"));
    const QCommandLineOption title(QStringLiteral("title"), {}, QStringLiteral("texto"));
    const QCommandLineOption subtitle(QStringLiteral("subtitle"), {}, QStringLiteral("texto"));
    const QCommandLineOption version(QStringLiteral("version"), {}, QStringLiteral("texto"));
    const QCommandLineOption logo(QStringLiteral("logo"), {}, QStringLiteral("arquivo"));
    parser.addOptions({poster, title, subtitle, version, logo});
    // process() handles --help and unknown options itself, exiting before the checks below.
    parser.process(app);
    if (parser.positionalArguments().size() != 3) {
        std::fprintf(stderr, "uso: quorvix_render_document [opções] FONTE.md FIGURAS SAIDA.pdf\n");
        return 2;
    }
    // Aggregate order matches Options: title, subtitle, version, logo, source, pictures, output,
    // poster.
    Options options{parser.value(title),
                    parser.value(subtitle),
                    parser.value(version),
                    parser.value(logo),
                    parser.positionalArguments().at(0),
                    parser.positionalArguments().at(1),
                    parser.positionalArguments().at(2),
                    parser.isSet(poster)};

    QFile source(options.source);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(options.source));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QPdfWriter writer(options.output);
    // At 96 dpi, painter units equal the layout units that Dpi, Margin and the picture widths are
    // measured in.
    writer.setResolution(Dpi);
    // Zero margins, because the tool draws its own margins, heads and frame.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(options.title);
    writer.setCreator(QStringLiteral("Quorvix ") + options.version);

    bool done = false;
    if (options.poster) {
        done = RenderPoster(markdown, writer, options);
    } else {
        // A manual is laid out at 11 points. A poster builds its own document while searching for
        // a size.
        QTextDocument document;
        document.setDefaultFont(BodyFont(11));
        document.setMarkdown(markdown);
        done = RenderManual(document, writer, options);
    }
    // done is false only when the painter could not start on the PDF.
    if (!done) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(options.output));
        return 1;
    }
    return 0;
}
