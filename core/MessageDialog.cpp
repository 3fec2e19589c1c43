/*
 * Routes every dialog through a backend chosen at call time. A backend installed for the process
 * wins; otherwise the default is used, which starts as an unattended backend that logs the message
 * and declines questions. TMessageDialog only picks the kind and caption and forwards the call.
 * Text with details goes through ShowWithDetails only when the details are not empty. Both backend
 * slots are function-local statics, created on first use.
 */
#include "core/MessageDialog.h"

#include "core/AppInfo.h"
#include "core/LibMessages.h"

#include <QDebug>

namespace {

// Without a desktop nobody can answer: the message goes to the log and nothing is confirmed.
class UnattendedBackend final : public IMessageDialogBackend {
public:
    int Show(DialogKind kind, const QString& caption, const QString& text) override {
        qWarning().noquote() << caption << ':' << text;
        // Questions answer No and everything else Ok, so an unattended run never confirms
        // anything.
        return kind == DialogKind::Question ? ModalResult::No : ModalResult::Ok;
    }

    // The default answer is ignored, and Show answers No.
    int Ask(const QString& caption, const QString& text, int) override {
        return Show(DialogKind::Question, caption, text);
    }
};

std::shared_ptr<IMessageDialogBackend>& Backend() {
    static std::shared_ptr<IMessageDialogBackend> backend;
    return backend;
}

std::shared_ptr<IMessageDialogBackend>& DefaultBackend() {
    static std::shared_ptr<IMessageDialogBackend> backend = std::make_shared<UnattendedBackend>();
    return backend;
}

// Held by the caller while its dialog is open: a backend may be replaced meanwhile.
std::shared_ptr<IMessageDialogBackend> CurrentBackend() {
    return Backend() ? Backend() : DefaultBackend();
}

int Show(DialogKind kind, const QString& caption, const QString& text,
         const QString& details = QString()) {
    // The backend is held in a local shared_ptr for the whole call, so replacing it while the
    // dialog is open does not destroy it.
    const std::shared_ptr<IMessageDialogBackend> backend = CurrentBackend();
    if (details.isEmpty())
        return backend->Show(kind, caption, text);
    return backend->ShowWithDetails(kind, caption, text, details);
}

} // namespace

void SetMessageDialogBackend(std::shared_ptr<IMessageDialogBackend> backend) {
    Backend() = std::move(backend);
}

void SetDefaultMessageDialogBackend(std::shared_ptr<IMessageDialogBackend> backend) {
    // A null default is replaced by a new unattended backend, so CurrentBackend always has a
    // backend to return.
    DefaultBackend() = backend ? std::move(backend) : std::make_shared<UnattendedBackend>();
}

std::shared_ptr<IMessageDialog> TMessageDialog::New() {
    return std::make_shared<TMessageDialog>();
}

int TMessageDialog::ShowInformation(const QString& text) {
    return Show(DialogKind::Information, LibMessages::ms_information, text);
}

int TMessageDialog::ShowError(const QString& text) {
    return Show(DialogKind::Error, LibMessages::ms_err, text);
}

int TMessageDialog::ShowError(const QString& text, const QString& details) {
    return Show(DialogKind::Error, LibMessages::ms_err, text, details);
}

int TMessageDialog::ShowWarning(const QString& text) {
    return Show(DialogKind::Warning, LibMessages::ms_warning, text);
}

int TMessageDialog::AskYesNo(const QString& text) {
    // Any result other than Yes, Cancel included, becomes No, and No is passed as the default
    // answer.
    return CurrentBackend()->Ask(LibMessages::ms_yesno_choice, text, ModalResult::No) ==
                   ModalResult::Yes
               ? ModalResult::Yes
               : ModalResult::No;
}

void TMessageDialog::ShowPlain(const QString& text) {
    // ApplicationName gives the caption: the title that was set, else the executable's name.
    Show(DialogKind::Plain, AppInfo::ApplicationName(), text);
}
