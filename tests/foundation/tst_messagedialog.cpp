/*
 * Tests the yes/no question of TMessageDialog, both on a real QMessageBox and through a
 * replaceable backend. Before AskYesNo blocks, QuestionDriver queues a zero-delay timer. When the
 * timer fires inside the box's event loop, it finds the modal box, records its buttons and
 * default, and answers through a callback. init clears the backend before each test, so a test
 * gets the real box unless it installs a backend.
 */
#include "DialogRecorder.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Once the question is up, notes its default button and answers it with `answer`.
struct QuestionDriver {
    // Empty when the box has no default button.
    QString defaultButton;
    QStringList buttons;
    // Stays false if no modal message box was active when the timer fired.
    bool seen = false;

    void Arm(const std::function<void(QMessageBox*)>& answer) {
        // A zero timeout fires once an event loop runs. Here that loop is the modal one inside
        // AskYesNo, so the box is already on screen.
        QTimer::singleShot(0, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            answer(box);
        });
    }
};

// Returns nullptr when no button carries that text.
QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestMessageDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so a backend set by one test cannot leak into the next.
    void init() { SetMessageDialogBackend(nullptr); }

    void enterOrEscapeAnswersNo_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    // A question on screen: a key pressed by habit never confirms it.
    void enterOrEscapeAnswersNo() {
        QFETCH(int, key);
        QuestionDriver driver;
        driver.Arm([key](QMessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });

        const int answer = TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?"));

        QVERIFY(driver.seen);
        // The buttons must come in the order Sim, then Não, with Não as the default, so Enter,
        // keypad Enter and Esc all give No.
        QCOMPARE(driver.buttons, QStringList({QStringLiteral("Sim"), QStringLiteral("Não")}));
        QCOMPARE(driver.defaultButton, QStringLiteral("Não"));
        QCOMPARE(answer, ModalResult::No);
    }

    void clickingSimAnswersYes() {
        QuestionDriver driver;
        driver.Arm([](QMessageBox* box) { ButtonOf(box, QStringLiteral("Sim"))->click(); });
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?")), ModalResult::Yes);
        QVERIFY(driver.seen);
    }

    // Whoever stands in for the dialogs learns which answer Enter would give.
    void backendIsToldTheDefault() {
        // The recorder expects this question and answers it with yes, recording each dialog's
        // kind, caption and default.
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(QStringLiteral("Apagar tudo?"), true);
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?")), ModalResult::Yes);
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Question);
        QCOMPARE(dialogs.Dialogs().first().caption, QStringLiteral("Escolha uma opção"));
        // The backend is told that the default is No even though it answers Yes.
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
    }

    // A backend that only shows dialogs still gets the questions.
    void backendWithoutAskStillAnswers() {
        // Implements only Show. AskYesNo must still reach it, passing DialogKind::Question, and
        // take its return value as the answer.
        struct Plain final : IMessageDialogBackend {
            QList<DialogKind> kinds;
            int Show(DialogKind kind, const QString&, const QString&) override {
                kinds << kind;
                return ModalResult::Yes;
            }
        };
        const auto plain = std::make_shared<Plain>();
        SetMessageDialogBackend(plain);
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Continuar?")), ModalResult::Yes);
        // Reset before the check, because a failing QCOMPARE returns from the slot.
        SetMessageDialogBackend(nullptr);
        QCOMPARE(plain->kinds, QList<DialogKind>{DialogKind::Question});
    }
};

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
