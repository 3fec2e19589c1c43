#pragma once

#include "core/MessageDialog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Stands in for every message dialog of the process while it lives: records each dialog and
// answers the questions a test said it expects. A question nobody expected is answered No and
// kept in Unexpected(), so the test can fail on it.
class DialogRecorder {
public:
    struct Dialog {
        DialogKind kind;
        QString caption;
        QString text;
        // For a question: the answer its default button gives (what Enter chooses).
        int defaultAnswer = 0;
        QString details; // the part under "Mostrar detalhes", when the dialog has one
    };

    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // The next question must read exactly `text`; it is answered Yes or No.
    void ExpectQuestion(const QString& text, bool answerYes);

    const QList<Dialog>& Dialogs() const;
    QStringList Texts() const;
    // Texts of the dialogs of one kind, in order.
    QStringList Texts(DialogKind kind) const;
    QStringList Unexpected() const;
    QStringList PendingQuestions() const;
    void Clear();

private:
    class Backend;
    std::shared_ptr<Backend> backend_;
};
