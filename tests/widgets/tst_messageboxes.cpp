/*
 * Drives the real message-box backend for yes/no questions. initTestCase installs
 * TMessageBoxBackend as the default, and init passes null to SetMessageDialogBackend before each
 * test. A zero-delay timer fires while AskYesNo waits in the box's modal loop; it reads the
 * buttons and the default, then answers with a key or a click.
 */
#include "core/MessageDialog.h"
#include "widgets/MessageBoxBackend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Once the question is up, notes its default button and answers it with `answer`.
struct QuestionDriver {
    QString defaultButton;
    QStringList buttons;
    bool seen = false;

    // The timer can only fire once an event loop runs, here the modal box's own loop, so Arm must
    // come before the question is asked. If no modal box is active then, nothing is recorded and
    // seen stays false.
    void Arm(const std::function<void(QMessageBox*)>& answer) {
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

QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetDefaultMessageDialogBackend(std::make_shared<TMessageBoxBackend>()); }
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
        QCOMPARE(driver.buttons, QStringList({QStringLiteral("Sim"), QStringLiteral("Não")}));
        // Não is the default button, which is why Enter and keypad Enter both answer No.
        QCOMPARE(driver.defaultButton, QStringLiteral("Não"));
        QCOMPARE(answer, ModalResult::No);
    }

    void clickingSimAnswersYes() {
        QuestionDriver driver;
        driver.Arm([](QMessageBox* box) { ButtonOf(box, QStringLiteral("Sim"))->click(); });
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?")), ModalResult::Yes);
        QVERIFY(driver.seen);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
