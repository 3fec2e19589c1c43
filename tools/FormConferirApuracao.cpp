#include "tools/FormConferirApuracao.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "election/results/ResultFiles.h"
#include "election/results/TallyCheck.h"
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
    labelTitulo_ = ToolsControls::Title(panel, QStringLiteral("LabelTitulo"),
                                        QStringLiteral("Conferir apuração"));
    layout->addWidget(labelTitulo_);
    layout->addWidget(ToolsControls::Line(panel, QStringLiteral("Shape1")));
    layout->addWidget(ToolsControls::BoldLabel(
        panel, QStringLiteral("LabelExplicacao"),
        QStringLiteral("Os votos são contados de novo no banco de dados e comparados com o "
                       "arquivo da apuração e com o código impresso.")));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Código impresso (opcional):"), panel));
    editCodigo_ = new QLineEdit(panel);
    editCodigo_->setObjectName(QStringLiteral("EditCodigo"));
    editCodigo_->setPlaceholderText(QStringLiteral("64 letras e algarismos, com ou sem espaços"));
    row->addWidget(editCodigo_, 1);
    bitBtnConferir_ =
        ToolsControls::Button(panel, QStringLiteral("BitBtnConferir"), QStringLiteral("Conferir"));
    row->addWidget(bitBtnConferir_);
    layout->addLayout(row);

    labelVeredito_ = new QLabel(panel);
    labelVeredito_->setObjectName(QStringLiteral("LabelVeredito"));
    QFont verdict = labelVeredito_->font();
    verdict.setPointSize(16);
    verdict.setBold(true);
    labelVeredito_->setFont(verdict);
    layout->addWidget(labelVeredito_);

    memoResultado_ = new QPlainTextEdit(panel);
    memoResultado_->setObjectName(QStringLiteral("MemoResultado"));
    memoResultado_->setReadOnly(true);
    memoResultado_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(memoResultado_, 1);

    EventGuard::Connect(bitBtnConferir_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnConferirClick(); });
    connect(editCodigo_, &QLineEdit::returnPressed, this,
            [this] { EventGuard::Run([this] { BitBtnConferirClick(); }); });
    EventGuard::Run([this] {
        TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                              QStringLiteral("Conferir apuração"), DesignedHeight,
                                              DesignedWidth, TBorderStyle::Dialog);
    });
}

std::shared_ptr<IFormExibir> TFormConferirApuracao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormConferirApuracao(owner));
}

void TFormConferirApuracao::BitBtnConferirClick() {
    labelVeredito_->clear();
    memoResultado_->clear();
    if (!QFileInfo::exists(ResultFiles::Apuracao)) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    const TTallyCheck check = TTallyCheck::Run(editCodigo_->text());
    QStringList report = check.Report();
    labelVeredito_->setText(report.takeFirst());
    QPalette palette = labelVeredito_->palette();
    palette.setColor(QPalette::WindowText, check.Passed() ? QColor(0x1B, 0x7A, 0x2E) : Qt::red);
    labelVeredito_->setPalette(palette);
    memoResultado_->setPlainText(report.join(QLatin1Char('\n')).trimmed());
}

} // namespace Trelvane
