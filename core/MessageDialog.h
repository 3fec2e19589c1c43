#pragma once

#include <QString>
#include <memory>

// Modal results, numbered as the programs compare them.
namespace ModalResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace ModalResult

enum class DialogKind { Information, Error, Warning, Question, Plain };

// Shows one dialog and returns its modal result. Replaceable for the whole process, so tests
// record every dialog and answer questions.
class IMessageDialogBackend {
public:
    virtual ~IMessageDialogBackend() = default;
    virtual int Show(DialogKind kind, const QString& caption, const QString& text) = 0;
    // A Yes/No question; `defaultAnswer` is what Enter chooses. A backend that answers by itself
    // may ignore it.
    virtual int Ask(const QString& caption, const QString& text, int defaultAnswer) {
        static_cast<void>(defaultAnswer);
        return Show(DialogKind::Question, caption, text);
    }
    // With a technical text kept out of the message, for whoever gives support.
    virtual int ShowWithDetails(DialogKind kind, const QString& caption, const QString& text,
                                const QString& details) {
        Q_UNUSED(details);
        return Show(kind, caption, text);
    }
};

// The backend a program's entry installs (the desktop's message boxes). Without one, messages
// go to the log and questions are answered "Não".
void SetDefaultMessageDialogBackend(std::shared_ptr<IMessageDialogBackend> backend);

// Installs a backend for the whole process, over the default; nullptr restores the default.
void SetMessageDialogBackend(std::shared_ptr<IMessageDialogBackend> backend);

class IMessageDialog {
public:
    virtual ~IMessageDialog() = default;
    virtual int ShowInformation(const QString& text) = 0;
    virtual int ShowError(const QString& text) = 0;
    // The message in plain words; `details` (the engine's text, say) under "Mostrar detalhes".
    virtual int ShowError(const QString& text, const QString& details) = 0;
    virtual int ShowWarning(const QString& text) = 0;
    // ModalResult::Yes only when Yes was chosen. "Não" is the default button: Enter (or Esc)
    // never confirms what the question warns about.
    virtual int AskYesNo(const QString& text) = 0;
    // Captioned with the application title.
    virtual void ShowPlain(const QString& text) = 0;
};

class TMessageDialog final : public IMessageDialog {
public:
    static std::shared_ptr<IMessageDialog> New();

    int ShowInformation(const QString& text) override;
    int ShowError(const QString& text) override;
    int ShowError(const QString& text, const QString& details) override;
    int ShowWarning(const QString& text) override;
    int AskYesNo(const QString& text) override;
    void ShowPlain(const QString& text) override;
};
