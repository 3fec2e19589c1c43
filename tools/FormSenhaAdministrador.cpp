/*
 * Asks for the administrator's login name and password, and accepts the dialog only when
 * LoginCheck matches the pair at the administrator level. Confirmed builds the form on the stack
 * and runs it modally; constructing the form builds its controls and then applies the font, the
 * title and the size. On confirm, both fields must be filled before the database is queried. The
 * outcome is then to accept, to ask again with the password cleared, or to reject when the
 * database cannot be read.
 */
#include "tools/FormSenhaAdministrador.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/LoginCheck.h"
#include "core/db/Query.h"
#include "tools/ToolsControls.h"
#include "tools/ToolsLog.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed size, passed height-first to ConfigureForm.
constexpr int kDesignedWidth = 400;
constexpr int kDesignedHeight = 230;

// Only creates the edit and names it; the caller adds the edit to a layout.
QLineEdit* MakeEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

namespace Trelvane {

TFormSenhaAdministrador::TFormSenhaAdministrador(QWidget* owner, const QString& action)
    : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormSenhaAdministrador"));
    BuildControls(action);
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Senha do administrador"), kDesignedHeight,
                                          kDesignedWidth, TBorderStyle::Dialog);
}

// Rejection by "Cancelar", by closing the window or after a database read failure all return
// false.
bool TFormSenhaAdministrador::Confirmed(QWidget* owner, const QString& action) {
    TFormSenhaAdministrador form(owner, action);
    return form.ShowModal() == QDialog::Accepted;
}

void TFormSenhaAdministrador::BuildControls(const QString& action) {
    using namespace ToolsControls;
    QWidget* panel = ContentPanel();
    // The action's caption leads the prompt, e.g. "Nova Eleição: informe o usuário e a senha do
    // administrador."
    LabelAcao = BoldLabel(panel, QStringLiteral("LabelAcao"),
                          action + QStringLiteral(": informe o usuário e a senha do "
                                                  "administrador."));
    LabelAcao->setWordWrap(true);
    LabelUsuario = new QLabel(QStringLiteral("Usuário"), panel);
    LabelUsuario->setObjectName(QStringLiteral("LabelUsuario"));
    EditUsuario = MakeEdit(panel, QStringLiteral("EditUsuario"));
    // Login names are kept in upper case, as the main program's login types them.
    connect(EditUsuario, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is restored. Typing "b" between "A"
        // and "C" gives "ABC" with the cursor back at 2. textEdited does not fire for setText, so
        // the handler does not call itself again.
        const int cursor = EditUsuario->cursorPosition();
        EditUsuario->setText(text.toUpper());
        EditUsuario->setCursorPosition(cursor);
    });
    LabelSenha = new QLabel(QStringLiteral("Senha"), panel);
    LabelSenha->setObjectName(QStringLiteral("LabelSenha"));
    EditSenha = MakeEdit(panel, QStringLiteral("EditSenha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    // Ties each caption to the field it names.
    LabelUsuario->setBuddy(EditUsuario);
    LabelSenha->setBuddy(EditSenha);

    BitBtnConfirmar = Button(panel, QStringLiteral("BitBtnConfirmar"), QStringLiteral("Confirmar"));
    BitBtnCancelar = Button(panel, QStringLiteral("BitBtnCancelar"), QStringLiteral("Cancelar"));
    // Enter in the password confirms it.
    BitBtnConfirmar->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(LabelUsuario, EditUsuario);
    fields->addRow(LabelSenha, EditSenha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnConfirmar);
    buttons->addWidget(BitBtnCancelar);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(LabelAcao);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The confirmation goes through EventGuard because it reaches the database. Cancel only
    // rejects.
    EventGuard::Connect(BitBtnConfirmar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnConfirmarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The cursor starts in the login name field.
    EditUsuario->setFocus();
}

void TFormSenhaAdministrador::BitBtnConfirmarClick() {
    const auto fields = TFieldsConfigure::New();
    // Both fields are checked before any database access. If either is empty, the method returns
    // here and the dialog stays open.
    fields->ValidateNotEmpty(EditUsuario).ValidateNotEmpty(EditSenha);
    if (fields->HasEmptyField())
        return;
    bool admitted = false;
    try {
        // The name is upper-cased again here, so the match does not depend on the edit handler
        // having run. The password is compared exactly as typed.
        admitted = LoginCheck::Matches(*TQuery::NewInstance(), EditUsuario->text().toUpper(),
                                       EditSenha->text(), LoginCheck::AdminLevel);
    } catch (const std::exception& error) {
        ToolsLog::Write(QStringLiteral("Senha do administrador"), ErrorText(error));
        TMessageDialog::New()->ShowError(
            QStringLiteral("Não foi possível conferir a senha do administrador, pois o banco de "
                           "dados não pôde ser lido:\r\r") +
            ErrorText(error) + QStringLiteral("\r\rNada foi alterado."));
        // Rejecting makes Confirmed return false, so the action that asked for the password does
        // not run.
        reject();
        return;
    }
    // For a wrong pair the dialog stays open with the name kept, and only the password is cleared
    // for another try.
    if (!admitted) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Usuário ou Senha Inválidos!"));
        EditSenha->clear();
        EditSenha->setFocus();
        return;
    }
    accept();
}

} // namespace Trelvane
