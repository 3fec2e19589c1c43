/*
 * Installs a Backend as the process's message dialog backend for as long as the recorder lives.
 * The backend logs each dialog and answers questions from a queue of expected texts. Questions are
 * matched strictly in order, and only the front of the queue is compared.
 */
#include "tests/support/DialogRecorder.h"

#include <QPair>

class DialogRecorder::Backend final : public IMessageDialogBackend {
public:
    // Questions asked through Ask keep their default answer; questions shown through
    // ShowWithDetails record 0.
    int Ask(const QString& caption, const QString& text, int defaultAnswer) override {
        dialogs.append({DialogKind::Question, caption, text, defaultAnswer, QString()});
        return Answer(text);
    }

    int Show(DialogKind kind, const QString& caption, const QString& text) override {
        return ShowWithDetails(kind, caption, text, QString());
    }

    int ShowWithDetails(DialogKind kind, const QString& caption, const QString& text,
                        const QString& details) override {
        dialogs.append({kind, caption, text, 0, details});
        // Dialogs that are not questions are logged and answered Ok without looking at the queue.
        return kind == DialogKind::Question ? Answer(text) : ModalResult::Ok;
    }

    int Answer(const QString& text) {
        // A mismatch leaves the queue as it is. Example: with queue [A], question B is answered No
        // and listed as unexpected, and A stays pending.
        if (expected.isEmpty() || expected.first().first != text) {
            unexpected << text;
            return ModalResult::No;
        }
        return expected.takeFirst().second ? ModalResult::Yes : ModalResult::No;
    }

    QList<Dialog> dialogs;
    QList<QPair<QString, bool>> expected;
    QStringList unexpected;
};

DialogRecorder::DialogRecorder() : backend_(std::make_shared<Backend>()) {
    SetMessageDialogBackend(backend_);
}

DialogRecorder::~DialogRecorder() {
    // Passing nullptr takes this recorder's backend out of use.
    SetMessageDialogBackend(nullptr);
}

void DialogRecorder::ExpectQuestion(const QString& text, bool answerYes) {
    backend_->expected.append({text, answerYes});
}

const QList<DialogRecorder::Dialog>& DialogRecorder::Dialogs() const {
    return backend_->dialogs;
}

QStringList DialogRecorder::Texts() const {
    QStringList texts;
    for (const Dialog& dialog : backend_->dialogs)
        texts << dialog.text;
    return texts;
}

QStringList DialogRecorder::Texts(DialogKind kind) const {
    QStringList texts;
    for (const Dialog& dialog : backend_->dialogs) {
        if (dialog.kind == kind)
            texts << dialog.text;
    }
    return texts;
}

QStringList DialogRecorder::Unexpected() const {
    return backend_->unexpected;
}

QStringList DialogRecorder::PendingQuestions() const {
    QStringList texts;
    for (const auto& question : backend_->expected)
        texts << question.first;
    return texts;
}

void DialogRecorder::Clear() {
    // expected is kept, so PendingQuestions still lists the questions not yet asked.
    backend_->dialogs.clear();
    backend_->unexpected.clear();
}
