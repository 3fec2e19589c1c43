/*
 * Shows a waiting booth's "no database" notice as an amber label across the lower part of the
 * booth's screen, hidden until it is needed. Show and Clear can be called on every poll. The
 * stored engine text is also the shown state, so the start and the end of an outage are each
 * logged once.
 */
#include "election/BoothDatabaseNotice.h"

#include "core/QuietLog.h"

#include <QLabel>
#include <QWidget>

namespace {
constexpr int NoticeHeight = 150;
} // namespace

const QString TBoothDatabaseNotice::Text =
    QStringLiteral("Sem acesso ao banco de dados: esta urna não pode receber votos agora.\n"
                   "Ela tenta de novo sozinha e volta a receber eleitores assim que o banco "
                   "responder.");

TBoothDatabaseNotice::TBoothDatabaseNotice(QWidget* screen) {
    // The label is a child of screen, so Qt deletes it along with the screen.
    label_ = new QLabel(Text, screen);
    // BoothLayout's CoverScreen finds the label by this name and places it again when the screen
    // resizes.
    label_->setObjectName(QStringLiteral("LabelSemBanco"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMargin(16);
    label_->setTextFormat(Qt::PlainText);
    label_->setAccessibleName(QStringLiteral("Aviso de banco de dados"));
    label_->setAccessibleDescription(
        QStringLiteral("Aparece quando a urna não alcança o banco de dados."));
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(22);
    font.setBold(true);
    label_->setFont(font);
    // Dark on amber: read from the voter's place in the normal and the high contrast looks.
    label_->setAutoFillBackground(true);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xD5, 0x4F));
    palette.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(palette);
    // The label sits one pixel above the screen's bottom edge and is sized from the screen's size
    // at construction.
    label_->setGeometry(0, screen->height() - NoticeHeight - 1, screen->width(), NoticeHeight);
    label_->hide();
}

void TBoothDatabaseNotice::Show(const QString& engineText) {
    // "?" keeps shownError_ non-empty, because IsShown reads that text. An empty engine text would
    // otherwise leave the notice on screen while IsShown is false, and the start would be logged
    // on every poll.
    const QString error = engineText.isEmpty() ? QStringLiteral("?") : engineText;
    // Once when the problem starts: the engine's words change from poll to poll as it goes on.
    if (!IsShown()) {
        QuietLog::Write(QStringLiteral("Urna / Sem banco de dados"), error);
    }
    shownError_ = error;
    // It is raised on each call so that it stays above whatever the booth has shown since.
    label_->raise();
    label_->show();
}

void TBoothDatabaseNotice::Clear() {
    // When the notice was never shown there is nothing to hide, and no false recovery is logged.
    if (!IsShown())
        return;
    shownError_.clear();
    label_->hide();
    QuietLog::Write(QStringLiteral("Urna / Sem banco de dados"),
                    QStringLiteral("O banco de dados respondeu de novo."));
}
