/*
 * Lets the user check the tally. The window builds its controls once, in the constructor. The
 * button or Enter in either field runs CheckTally. CheckTally needs the tally file; it recounts
 * through TTallyCheck with the two typed fields and records the outcome as an act. The first
 * report line becomes a coloured verdict and the rest fills a read-only text box. Each run clears
 * the previous verdict first.
 */
#include "tools/FormConferirApuracao.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "data/ActRecord.h"
#include "rules/results/ResultFiles.h"
#include "rules/results/TallyCheck.h"
#include "tools/ToolsControls.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed size; ConfigureForm receives the height first.
constexpr int DesignedWidth = 860;
constexpr int DesignedHeight = 440;

} // namespace

namespace Trelvane {

TFormConferirApuracao::TFormConferirApuracao(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormConferirApuracao"));
    QWidget* panel = ContentPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 8, 16, 4);
    layout->setSpacing(6);
    title_ = ToolsControls::Title(panel, QStringLiteral("LabelTitulo"),
                                  QStringLiteral("Conferir apuração"));
    layout->addWidget(title_);
    layout->addWidget(ToolsControls::Line(panel, QStringLiteral("Shape1")));
    layout->addWidget(ToolsControls::BoldLabel(
        panel, QStringLiteral("LabelExplicacao"),
        QStringLiteral("Os votos são contados de novo no banco de dados e comparados com o "
                       "arquivo da apuração e com o código impresso.")));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Código impresso (opcional):"), panel));
    codeEdit_ = new QLineEdit(panel);
    codeEdit_->setObjectName(QStringLiteral("EditCodigo"));
    // Whatever is typed goes to TTallyCheck as it stands, spaces included; the field may be left
    // empty.
    codeEdit_->setPlaceholderText(QStringLiteral("64 letras e algarismos, com ou sem espaços"));
    row->addWidget(codeEdit_, 1);
    checkButton_ =
        ToolsControls::Button(panel, QStringLiteral("BitBtnConferir"), QStringLiteral("Conferir"));
    row->addWidget(checkButton_);
    layout->addLayout(row);
    auto* headRow = new QHBoxLayout;
    headRow->addWidget(
        new QLabel(QStringLiteral("Hash do registro impresso no boletim (opcional):"), panel));
    headEdit_ = new QLineEdit(panel);
    headEdit_->setObjectName(QStringLiteral("EditHashRegistro"));
    headEdit_->setPlaceholderText(QStringLiteral("64 letras e algarismos"));
    headRow->addWidget(headEdit_, 1);
    layout->addLayout(headRow);

    verdictLabel_ = new QLabel(panel);
    verdictLabel_->setObjectName(QStringLiteral("LabelVeredito"));
    QFont verdict = verdictLabel_->font();
    verdict.setPointSize(16);
    verdict.setBold(true);
    verdictLabel_->setFont(verdict);
    layout->addWidget(verdictLabel_);

    reportText_ = new QPlainTextEdit(panel);
    reportText_->setObjectName(QStringLiteral("MemoResultado"));
    reportText_->setReadOnly(true);
    // A fixed-width font gives every character of the report the same width.
    reportText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(reportText_, 1);

    EventGuard::Connect(checkButton_, &QPushButton::clicked, this, [this](bool) { CheckTally(); });
    // Enter in either field runs the same check as the button, through EventGuard like the
    // button's connection.
    connect(codeEdit_, &QLineEdit::returnPressed, this,
            [this] { EventGuard::Run([this] { CheckTally(); }); });
    connect(headEdit_, &QLineEdit::returnPressed, this,
            [this] { EventGuard::Run([this] { CheckTally(); }); });
    EventGuard::Run([this] {
        TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                              QStringLiteral("Conferir apuração"), DesignedHeight,
                                              DesignedWidth, TBorderStyle::Dialog);
    });
}

std::shared_ptr<IFormExibir> TFormConferirApuracao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormConferirApuracao(owner));
}

void TFormConferirApuracao::CheckTally() {
    // Cleared first, so an early return leaves no verdict from an earlier run on screen.
    verdictLabel_->clear();
    reportText_->clear();
    // Without the tally file there is nothing to compare, and no act is recorded.
    if (!QFileInfo::exists(ResultFiles::Apuracao)) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    // The act records "confere" or "não confere". When the record's chain is not intact, it adds
    // the number of the act where the chain breaks, check.record.chain.brokenAt.
    const TTallyCheck check = TTallyCheck::Run(codeEdit_->text(), headEdit_->text());
    // The check and its answer are acts of their own.
    ActRecord::Record(ActRecord::Act::ConferirApuracao,
                      (check.Passed() ? QStringLiteral("confere") : QStringLiteral("não confere")) +
                          (check.record.chain.Intact()
                               ? QString()
                               : QStringLiteral("; registro alterado a partir do ato nº %1")
                                     .arg(check.record.chain.brokenAt)));
    QStringList report = check.Report();
    // takeFirst moves the verdict line into the label and leaves only the details for the text
    // box.
    verdictLabel_->setText(report.takeFirst());
    QPalette palette = verdictLabel_->palette();
    // Green when the check passed and red otherwise, set through the label's WindowText colour.
    palette.setColor(QPalette::WindowText, check.Passed() ? QColor(0x1B, 0x7A, 0x2E) : Qt::red);
    verdictLabel_->setPalette(palette);
    // Trimmed so blank lines at either end of the details do not show.
    reportText_->setPlainText(report.join(QLatin1Char('\n')).trimmed());
}

} // namespace Trelvane
