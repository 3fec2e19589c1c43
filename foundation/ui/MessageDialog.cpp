/*
 * Shows information, error, warning, yes/no and plain messages through a replaceable backend; by
 * default that backend is a QMessageBox one with Portuguese button texts. Each TMessageDialog
 * method picks a caption and a kind, then passes through the file's Show helper. That helper takes
 * the current backend and calls ShowWithDetails only when details are non-empty. The backend sits
 * in one static slot. SetMessageDialogBackend replaces it, and an empty pointer makes the next
 * call create the QMessageBox backend again.
 */
#include "ui/MessageDialog.h"

#include "core/AppInfo.h"
#include "core/LibMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QMessageBoxBackend final : public IMessageDialogBackend {
public:
    int Show(DialogKind kind, const QString& caption, const QString& text) override {
        return ShowWithDetails(kind, caption, text, QString());
    }

    int ShowWithDetails(DialogKind kind, const QString& caption, const QString& text,
                        const QString& details) override {
        // A Question that arrives through Show becomes a Sim/Não dialog defaulting to Não, so its
        // result is Yes or No rather than Ok.
        if (kind == DialogKind::Question)
            return Ask(caption, text, ModalResult::No);
        QMessageBox box(IconOf(kind), caption, text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setDetailedText(details);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return ModalResult::Ok;
    }

    int Ask(const QString& caption, const QString& text, int defaultAnswer) override {
        QMessageBox box(IconOf(DialogKind::Question), caption, text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        // Enter picks the default answer and Esc picks Não. Anything other than clicking Sim
        // returns No.
        box.setDefaultButton(defaultAnswer == ModalResult::Yes ? yes : no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? ModalResult::Yes : ModalResult::No;
    }

private:
    static QMessageBox::Icon IconOf(DialogKind kind) {
        switch (kind) {
        case DialogKind::Information:
            return QMessageBox::Information;
        case DialogKind::Error:
            return QMessageBox::Critical;
        case DialogKind::Warning:
        // Question has no icon of its own and shares the warning icon.
        case DialogKind::Question:
            return QMessageBox::Warning;
        case DialogKind::Plain:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

std::shared_ptr<IMessageDialogBackend>& Backend() {
    static std::shared_ptr<IMessageDialogBackend> backend;
    return backend;
}

// Held by the caller while its dialog is open: a backend may be replaced meanwhile.
std::shared_ptr<IMessageDialogBackend> CurrentBackend() {
    // An empty slot gets a fresh QMessageBox backend here. The slot is empty when it was never
    // set, or when SetMessageDialogBackend was given a null pointer.
    if (!Backend())
        Backend() = std::make_shared<QMessageBoxBackend>();
    return Backend();
}

int Show(DialogKind kind, const QString& caption, const QString& text,
         const QString& details = QString()) {
    const std::shared_ptr<IMessageDialogBackend> backend = CurrentBackend();
    if (details.isEmpty())
        return backend->Show(kind, caption, text);
    return backend->ShowWithDetails(kind, caption, text, details);
}

} // namespace

void SetMessageDialogBackend(std::shared_ptr<IMessageDialogBackend> backend) {
    Backend() = std::move(backend);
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
    // Any answer other than Yes from a replaced backend is folded into No, so callers only ever
    // see the two values.
    return CurrentBackend()->Ask(LibMessages::ms_yesno_choice, text, ModalResult::No) ==
                   ModalResult::Yes
               ? ModalResult::Yes
               : ModalResult::No;
}

void TMessageDialog::ShowPlain(const QString& text) {
    Show(DialogKind::Plain, AppInfo::ApplicationName(), text);
}
