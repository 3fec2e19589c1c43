/*
 * Paints the tally full screen for a projector, reading the stored result document at every
 * repaint. Exibir places the dialog on the last screen listed and runs it modally. paintEvent lays
 * everything out in a unit taken from the window size, so the proportions hold on any display.
 * Each slate gets a row with a bar scaled to the largest count, followed by blank and null rows;
 * slates in first place are highlighted.
 */
#include "election/results/FormProjecao.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// A dark background with white text. Slate bars, blank and null bars, and leaders each get their
// own colour.
const QColor Background(0x10, 0x22, 0x3A);
const QColor Foreground(Qt::white);
const QColor SlateBar(0x3D, 0xA3, 0x5D);
const QColor OtherBar(0x8A, 0x96, 0xA6);
const QColor Highlight(0xFF, 0xD1, 0x4D);

QFont Font(qreal pixels, bool bold) {
    QFont font(QStringLiteral("Calibri"));
    // Never below 8 pixels, so text scaled down on a small window keeps a usable size.
    font.setPixelSize(std::max(8, static_cast<int>(pixels)));
    font.setBold(bold);
    return font;
}

void Draw(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
          Qt::Alignment alignment, const QColor& color = Foreground) {
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(alignment | Qt::TextSingleLine), shown);
}

} // namespace

TFormProjecao::TFormProjecao(QWidget* owner, const TResultDocument& document)
    : QDialog(owner), document_(document) {
    setObjectName(QStringLiteral("FormProjecao"));
    setWindowTitle(QStringLiteral("Resultado da Eleição"));
    // The paint event fills the whole window itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::shared_ptr<IFormExibir> TFormProjecao::New(QWidget* owner, const TResultDocument& document) {
    return FormExibir::Share<IFormExibir>(new TFormProjecao(owner, document));
}

int TFormProjecao::Exibir() {
    // A second screen is the projector; with one screen the result covers it.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        // The last screen in Qt's list; with one screen, that is the only one.
        QScreen* target = screens.constLast();
        setScreen(target);
        setGeometry(target->geometry());
    }
    setWindowState(Qt::WindowFullScreen);
    return FormExibir::RunModal(this);
}

QString TFormProjecao::Conclusao() const {
    const TPrintoutFigures& f = document_.figuras;
    const QList<int> first = f.PrimeiroLugar();
    // An empty list of first places is shown as no slate having votes. More than one index is
    // shown as a tie.
    if (first.isEmpty())
        return QStringLiteral("NENHUMA CHAPA RECEBEU VOTOS");
    if (first.size() > 1)
        return QStringLiteral("HOUVE EMPATE");
    const TSlateResult& winner = f.chapas.at(first.first());
    return QStringLiteral("VENCEDORA: ") + winner.numero + QStringLiteral(" - ") + winner.descricao;
}

void TFormProjecao::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.fillRect(area, Background);
    // One cell of a 32 x 18 grid: 1920 x 1080 gives 60, and 1280 x 1024 gives min(40, 56.9) = 40.
    const qreal unit = std::min(area.width() / 32.0, area.height() / 18.0);
    const QRectF inner = area.adjusted(unit, unit * 0.6, -unit, -unit * 0.6);

    Draw(painter, QRectF(inner.left(), inner.top(), inner.width(), unit * 1.4),
         document_.titulo.isEmpty() ? QStringLiteral("RESULTADO DA ELEIÇÃO") : document_.titulo,
         Font(unit * 1.1, true), Qt::AlignLeft | Qt::AlignVCenter);
    Draw(painter, QRectF(inner.left(), inner.top() + unit * 1.4, inner.width(), unit * 0.9),
         document_.escola + QStringLiteral(" — ") + document_.figuras.dataHora,
         Font(unit * 0.55, false), Qt::AlignLeft | Qt::AlignVCenter, QColor(0xC8, 0xD2, 0xE0));

    const TPrintoutFigures& f = document_.figuras;
    const QList<int> first = f.PrimeiroLugar();
    struct Row {
        QString name;
        qint64 votes;
        QString percent;
        bool slate;
        bool leading;
    };
    QList<Row> rows;
    for (int i = 0; i < f.chapas.size(); ++i) {
        const TSlateResult& chapa = f.chapas.at(i);
        rows << Row{chapa.numero + QStringLiteral("  ") + chapa.descricao, chapa.votos,
                    chapa.percentual, true, first.contains(i)};
    }
    // The blank and null rows are always added, so rows is never empty and the rowHeight division
    // below always has a divisor.
    rows << Row{QStringLiteral("Brancos"), f.brancos, f.percentualBrancos, false, false};
    rows << Row{QStringLiteral("Nulos"), f.nulos, f.percentualNulos, false, false};
    // Starting at 1 keeps the bar width defined when every count is zero.
    qint64 most = 1;
    for (const Row& row : rows)
        most = std::max(most, row.votes);

    const qreal top = inner.top() + unit * 2.8;
    const qreal bottom = inner.bottom() - unit * 2.0;
    // Rows are at most 2.2 units tall and shrink to share the space between the header and the
    // conclusion when there are many slates.
    const qreal rowHeight = std::min(unit * 2.2, (bottom - top) / rows.size());
    const qreal nameWidth = inner.width() * 0.36;
    const qreal valueWidth = inner.width() * 0.2;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        const QRectF band(inner.left(), top + i * rowHeight, inner.width(), rowHeight);
        const QColor text = row.leading ? Highlight : Foreground;
        Draw(painter, QRectF(band.left(), band.top(), nameWidth - unit * 0.4, band.height()),
             row.name, Font(rowHeight * (row.slate ? 0.42 : 0.34), row.slate),
             Qt::AlignLeft | Qt::AlignVCenter, text);
        const qreal space = inner.width() - nameWidth - valueWidth;
        // The width is in proportion to the largest count: with most at 200, a row of 50 votes
        // gets a quarter of the space between the name and the value.
        const QRectF bar(band.left() + nameWidth, band.top() + band.height() * 0.2,
                         space * row.votes / most, band.height() * 0.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.leading ? Highlight : (row.slate ? SlateBar : OtherBar));
        // A row with zero votes draws no bar.
        if (row.votes > 0)
            painter.drawRoundedRect(bar, 4, 4);
        Draw(painter, QRectF(band.right() - valueWidth, band.top(), valueWidth, band.height()),
             QString::number(row.votes) + QStringLiteral("  (") + row.percent +
                 QStringLiteral(" %)"),
             Font(rowHeight * 0.4, true), Qt::AlignRight | Qt::AlignVCenter, text);
    }

    Draw(painter, QRectF(inner.left(), inner.bottom() - unit * 1.8, inner.width(), unit * 1.6),
         Conclusao(), Font(unit * 1.2, true), Qt::AlignCenter,
         first.size() == 1 ? Highlight : Foreground);
    Draw(painter, QRectF(inner.left(), inner.bottom() - unit * 0.4, inner.width(), unit * 0.4),
         QStringLiteral("Esc fecha esta tela"), Font(unit * 0.3, false),
         Qt::AlignRight | Qt::AlignVCenter, QColor(0x8A, 0x96, 0xA6));
}
