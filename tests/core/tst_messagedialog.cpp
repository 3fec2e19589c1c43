#include "core/MessageDialog.h"
#include "tests/support/DialogRecorder.h"

#include <QtTest>

class TestMessageDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        SetDefaultMessageDialogBackend(nullptr);
        SetMessageDialogBackend(nullptr);
    }

    // Nothing below the windows can open one: with no desktop installed a question is never
    // taken as confirmed, and a message is still delivered.
    void withoutDesktopNothingIsConfirmed() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Apagar tudo\\?")));
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?")), ModalResult::No);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Banco copiado")));
        QCOMPARE(TMessageDialog::New()->ShowInformation(QStringLiteral("Banco copiado")),
                 ModalResult::Ok);
    }

    // A backend installed over the default is used until it is removed, then the default again.
    void installedBackendOverridesTheDefault() {
        struct Counting final : IMessageDialogBackend {
            int shown = 0;
            int Show(DialogKind, const QString&, const QString&) override {
                ++shown;
                return ModalResult::Yes;
            }
        };
        const auto byDefault = std::make_shared<Counting>();
        const auto over = std::make_shared<Counting>();
        SetDefaultMessageDialogBackend(byDefault);
        SetMessageDialogBackend(over);
        TMessageDialog::New()->ShowWarning(QStringLiteral("Aviso"));
        SetMessageDialogBackend(nullptr);
        TMessageDialog::New()->ShowWarning(QStringLiteral("Aviso"));
        QCOMPARE(over->shown, 1);
        QCOMPARE(byDefault->shown, 1);
    }

    // Whoever stands in for the dialogs learns which answer Enter would give.
    void backendIsToldTheDefault() {
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(QStringLiteral("Apagar tudo?"), true);
        QCOMPARE(TMessageDialog::New()->AskYesNo(QStringLiteral("Apagar tudo?")), ModalResult::Yes);
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Question);
        QCOMPARE(dialogs.Dialogs().first().caption, QStringLiteral("Escolha uma opção"));
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
    }

    // A backend that only shows dialogs still gets the questions.
    void backendWithoutAskStillAnswers() {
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
        SetMessageDialogBackend(nullptr);
        QCOMPARE(plain->kinds, QList<DialogKind>{DialogKind::Question});
    }
};

QTEST_GUILESS_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
