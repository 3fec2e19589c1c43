/*
 * Builds the tools program's start window and runs its actions. The header holds the logo and the
 * title, with a button back to the main program below it, followed by five rows that each pair two
 * bold explanatory labels with an action button. The constructor builds the controls, binds each
 * button's click through EventGuard to a private handler, and then lets TFormsConfigure apply the
 * font, the title and the size. Both destructive actions (new election and database wipe) ask a
 * yes/no question first and then the administrator's password. Each failure in a handler is logged
 * through ToolsLog and shown in a message dialog before the handler returns.
 */
#include "tools/FormInicial.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "data/ActRecord.h"
#include "forms/FormSenhaAdministrador.h"
#include "rules/NewElection.h"
#include "tools/DatabaseWipe.h"
#include "tools/ElectionFiles.h"
#include "tools/ElectionReset.h"
#include "tools/FormBackup.h"
#include "tools/FormConferirApuracao.h"
#include "tools/MainProgramProcesses.h"
#include "tools/ProductLogo.h"
#include "tools/ToolsControls.h"
#include "tools/ToolsLog.h"
#include "tools/ToolsMessages.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/process/ProcsShellExecute.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The designed client size used by FormCreate. Note that ConfigureForm takes the height before the
// width.
constexpr int kDesignedWidth = 669;
// One row more than designed: "Conferir apuração".
constexpr int kDesignedHeight = 449;

// Only an explicit Yes counts; No, or closing the question, is a refusal.
bool Confirmed(const QString& question) {
    return TMessageDialog::New()->AskYesNo(question) == ModalResult::Yes;
}

} // namespace

namespace Trelvane {

// The order matters: ConnectHandlers reads the button pointers that BuildControls fills, so
// swapping the two would bind null buttons. FormCreate runs last, when every control exists to be
// sized.
TFormInicial::TFormInicial(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormInicial"));
    BuildControls();
    ConnectHandlers();
    EventGuard::Run([this] { FormCreate(); });
}

// Callers receive only the IFormExibir side and show the window through Exibir.
std::shared_ptr<IFormExibir> TFormInicial::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormInicial(owner));
}

// The panel's vertical layout runs top to bottom: the header, a divider, the return button, and
// then one divided grid per action row.
void TFormInicial::BuildControls() {
    using namespace ToolsControls;
    QWidget* panel = ContentPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 8, 16, 4);
    layout->setSpacing(6);

    // The logo keeps its natural width, and the title takes all remaining width (stretch 1) with
    // its text pushed to the right edge.
    auto* header = new QHBoxLayout;
    logo_ = new QLabel(panel);
    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setPixmap(ProductLogo::Pixmap());
    logo_->setAlignment(Qt::AlignCenter);
    header->addWidget(logo_);
    title_ = Title(panel, QStringLiteral("Label11"), ToolsMessages::tituloformferramenta);
    title_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(title_, 1);
    layout->addLayout(header);
    layout->addWidget(Line(panel, QStringLiteral("Shape1")));

    // The return button sits alone, right-aligned above the action rows.
    returnButton_ =
        Button(panel, QStringLiteral("BitBtnVoltarTolvek"), QStringLiteral("Voltar para Tolvek"));
    returnButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    layout->addWidget(returnButton_, 0, Qt::AlignRight);

    // One action row holds the object names of its divider, two labels and button, the labels'
    // texts and the button's caption. target is the member that receives the created button, so
    // ConnectHandlers can bind it later.
    struct Row {
        const char* line;
        const char* first;
        QString firstText;
        const char* second;
        QString secondText;
        const char* button;
        QString caption;
        QPushButton** target;
    };
    // The array order is the on-screen order. The object names are kept as given because
    // BuildControls looks one of them ("Label10") up by name below.
    const Row rows[] = {
        {"Shape2", "Label1", QStringLiteral("Faça um backup após a finalização da votação"),
         "Label2", QStringLiteral("Clique no botão backup e escolha uma opção"), "BitBtnBackup",
         QStringLiteral("Backup"), &backupButton_},
        {"Shape3", "Label6",
         QStringLiteral("Essa função limpa a tabela de eleitores e a tabela de votação"), "Label12",
         QStringLiteral("Após fazer os testes, utilize essa função para iniciar uma nova eleição"),
         "BitBtnLimparVotos", QStringLiteral("Nova Eleição"), &newElectionButton_},
        {"Shape4", "Label7",
         QStringLiteral("Essa função encerra todas as Tolveks que estiverem abertas neste PC"),
         "Label13",
         QStringLiteral("Procedimento necessário em alguns casos para liberar o banco de dados"),
         "BitBtnLimparVotos1", QStringLiteral("Encerrar Todas"), &endAllButton_},
        {"Shape6", "Label14",
         QStringLiteral("Essa função confere a apuração com os votos gravados no banco"), "Label15",
         QStringLiteral("Digite o código impresso na apuração para conferi-lo também"),
         "BitBtnConferirApuracao", QStringLiteral("Conferir apuração"), &tallyCheckButton_},
        {"Shape5", "Label9", QStringLiteral("Nova eleição"), "Label10",
         QStringLiteral(
             "ATENÇÃO essa função apaga todas as tabelas, só utilizar em caso de erros."),
         "BitBtnNovaEleicao", QStringLiteral("APAGAR BANCO"), &wipeDatabaseButton_},
    };
    // Each row adds a stretch, a divider and a two-by-two grid. The labels stack in column 0, and
    // the button spans both rows in column 1.
    for (const Row& row : rows) {
        // The window's spare height goes evenly between the rows.
        layout->addStretch(1);
        layout->addWidget(Line(panel, QLatin1String(row.line)));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(0);
        grid->addWidget(BoldLabel(panel, QLatin1String(row.first), row.firstText), 0, 0);
        grid->addWidget(BoldLabel(panel, QLatin1String(row.second), row.secondText), 1, 0);
        *row.target = Button(panel, QLatin1String(row.button), row.caption);
        // A row span of 2 centres the fixed-size button against both label lines.
        grid->addWidget(*row.target, 0, 1, 2, 1, Qt::AlignVCenter);
        // Column 0 absorbs the extra width, so every button stays at the right edge in the same
        // column.
        grid->setColumnStretch(0, 1);
        layout->addLayout(grid);
    }
    // "Label10" is the wipe row's warning line. The loop keeps no label pointers, so the label is
    // fetched by name and painted red through its WindowText colour. If the name changes,
    // findChild returns null and the text keeps the default colour.
    if (auto* warning = panel->findChild<QLabel*>(QStringLiteral("Label10"))) {
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        warning->setPalette(palette);
    }
    // With one stretch before each of the five rows plus this last one, the spare height splits
    // into six equal gaps.
    layout->addStretch(1);
}

void TFormInicial::ConnectHandlers() {
    // This adapts a member handler to the clicked signal and drops its bool argument. All six
    // buttons go through EventGuard::Connect.
    const auto bind = [this](QPushButton* button, void (TFormInicial::*handler)()) {
        EventGuard::Connect(button, &QPushButton::clicked, this,
                            [this, handler](bool) { (this->*handler)(); });
    };
    bind(returnButton_, &TFormInicial::ReturnToMainProgram);
    bind(backupButton_, &TFormInicial::OpenBackupWindow);
    bind(newElectionButton_, &TFormInicial::PrepareNewElection);
    bind(endAllButton_, &TFormInicial::EndAllMainPrograms);
    bind(wipeDatabaseButton_, &TFormInicial::WipeDatabase);
    bind(tallyCheckButton_, &TFormInicial::OpenTallyCheck);
}

// Applies the house font, the title text, the designed height and width, and a dialog border.
void TFormInicial::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          ToolsMessages::tituloformferramenta, kDesignedHeight,
                                          kDesignedWidth, TBorderStyle::Dialog);
}

void TFormInicial::ReturnToMainProgram() {
    // Found beside this program first; a failed start is shown by the launcher, and the tools
    // stay open so the user is not left with no window at all.
    const auto launcher = TProcsShellExecute::New();
    launcher->ExecuteProgram(QStringLiteral("quorvix.exe"), false);
    if (launcher->Started())
        close();
}

// The backup and tally-check windows get this form as owner. The value Exibir returns is not used.
void TFormInicial::OpenTallyCheck() {
    TFormConferirApuracao::New(this)->Exibir();
}

void TFormInicial::OpenBackupWindow() {
    TFormBackup::New(this)->Exibir();
}

// The steps run in a fixed order: question, password, archive printouts, clear tables, compact,
// delete printouts. Short-circuiting means the password window opens only after a Yes.
void TFormInicial::PrepareNewElection() {
    if (!Confirmed(ToolsMessages::limparvotos) ||
        !TFormSenhaAdministrador::Confirmed(this, QStringLiteral("Nova Eleição")))
        return;
    const auto dialog = TMessageDialog::New();
    // The finished election's printouts go to its archive before anything is cleared.
    QString archive;
    try {
        // If archiving throws, the handler returns before ClearTables, so nothing has been
        // deleted.
        archive = ElectionReset::ArchivePrintouts();
    } catch (const std::exception& error) {
        ToolsLog::Write(error);
        dialog->ShowError(QStringLiteral("Os relatórios da eleição não puderam ser arquivados; "
                                         "nada foi apagado.\r\r") +
                          ErrorText(error));
        return;
    }
    try {
        NewElection::ClearTables();
    } catch (const std::exception& error) {
        ToolsLog::Write(error);
        // The printouts stay in place: their archive copy is not needed.
        if (!archive.isEmpty())
            QDir(archive).removeRecursively();
        dialog->ShowError(QStringLiteral("As tabelas não foram limpas; o banco de dados ficou como "
                                         "estava.\r\r") +
                          ErrorText(error));
        return;
    }
    // Compact and DeletePrintouts run only after the tables were cleared. The success message
    // comes first, followed by a warning that lists any printouts that survived, joined with ", ".
    ElectionReset::Compact();
    const QStringList kept = ElectionReset::DeletePrintouts();
    dialog->ShowInformation(ToolsTexts::tabelaslimpas);
    if (!kept.isEmpty())
        dialog->ShowWarning(QStringLiteral("Não foi possível apagar os relatórios da eleição "
                                           "anterior: ") +
                            kept.join(QStringLiteral(", ")));
}

// Records a tools act. A failure to record is only written to the log, not shown, so an action
// that has already happened is still reported as done.
void TFormInicial::RecordTool(const QString& action) {
    try {
        ActRecord::Record(ActRecord::Act::Ferramentas, action);
    } catch (const std::exception& error) {
        ToolsLog::Write(action, QStringLiteral("O registro de ocorrências não foi gravado: ") +
                                    ErrorText(error));
    }
}

// EndAll(true) waits, and then CountRunning checks again. If, for example, 2 processes survive,
// the error reads "2 continua(m) aberta(s)", and neither the record nor the success message is
// produced.
void TFormInicial::EndAllMainPrograms() {
    if (!Confirmed(ToolsMessages::encerrartodas))
        return;
    MainProgramProcesses::EndAll(true);
    const int running = MainProgramProcesses::CountRunning();
    if (running > 0) {
        TMessageDialog::New()->ShowError(
            QStringLiteral("Não foi possível fechar todas as Tolveks: %1 continua(m) aberta(s).")
                .arg(running));
        return;
    }
    RecordTool(QStringLiteral("Encerrar Todas"));
    TMessageDialog::New()->ShowInformation(ToolsTexts::todasfechadas);
}

// This action needs the same question-then-password gate as PrepareNewElection. If
// DatabaseWipe::Run throws, only its error is shown and nothing else runs.
void TFormInicial::WipeDatabase() {
    if (!Confirmed(ToolsMessages::okbancolimpo) ||
        !TFormSenhaAdministrador::Confirmed(this, QStringLiteral("APAGAR BANCO")))
        return;
    const auto dialog = TMessageDialog::New();
    // The outcome is declared outside the try so the code after it can read the result.
    DatabaseWipe::Outcome outcome;
    try {
        outcome = DatabaseWipe::Run();
    } catch (const std::exception& error) {
        ToolsLog::Write(error);
        dialog->ShowError(ErrorText(error));
        return;
    }
    // Each warning is logged under "APAGAR BANCO" and shown in its own dialog, before the final
    // message.
    for (const QString& warning : outcome.warnings) {
        ToolsLog::Write(QStringLiteral("APAGAR BANCO"), warning);
        dialog->ShowWarning(warning);
    }
    QString done = ToolsMessages::inicioeleicao;
    // The file the programs use goes unnamed as ever; a server's database is named.
    if (!outcome.server.isEmpty())
        done += QStringLiteral("\r\rAs tabelas da eleição do ") + outcome.server +
                QStringLiteral(" foram esvaziadas; sua cópia está em \"") +
                QDir::toNativeSeparators(QDir::current().relativeFilePath(
                    QDir(outcome.archiveFolder).filePath(ElectionFiles::BancoArquivado))) +
                QStringLiteral("\".");
    dialog->ShowInformation(done);
}

} // namespace Trelvane
