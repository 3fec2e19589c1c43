/*
 * Drives the tally-check window through its code field and check button. A tally is composed and
 * saved the way the main program saves it at the close, and the window then compares that file
 * with a recount from the database and with a typed code. The helpers find the window's controls
 * by object name, so renaming LabelVeredito, MemoResultado, EditCodigo or BitBtnConferir breaks
 * every test here. The main case runs once per database engine row and changes the votes between
 * checks on one window, so its steps depend on their order.
 */
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "rules/results/PrintoutDigest.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/FormConferirApuracao.h"
#include "tools/FormInicial.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace ToolsFixture;
using namespace Trelvane;

namespace {

// The tally as the main program writes it at the close.
void WriteTally() {
    // Compose gets the school read through the query, the engine built on this component, and a
    // fixed time, so the saved file does not vary with the clock; Save writes it where the tests
    // later read it as "qxa".
    TQueryComponent component;
    const auto engine = TApuracao::New(&component);
    const auto query = TQuery::New();
    const TElectionPrintout tally = TElectionPrintout::Tally();
    tally.Save(tally.Compose(TElectionPrintout::ReadSchool(*query), *engine,
                             QDateTime(QDate(2024, 3, 5), QTime(17, 0, 4))));
}

QString Verdict(TFormConferirApuracao& form) {
    return form.findChild<QLabel*>(QStringLiteral("LabelVeredito"))->text();
}

QString Details(TFormConferirApuracao& form) {
    return form.findChild<QPlainTextEdit*>(QStringLiteral("MemoResultado"))->toPlainText();
}

// The field is cleared before typing so each call checks only its own text; an empty string leaves
// the field empty, which the window takes as checking the file alone.
void Check(TFormConferirApuracao& form, const QString& typed) {
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("EditCodigo"));
    edit->clear();
    QTest::keyClicks(edit, typed);
    form.findChild<QPushButton*>(QStringLiteral("BitBtnConferir"))->click();
}

} // namespace

class TestTallyCheckWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openedFromTheToolsWindow() {
        TempInstallation install;
        ModalRecorder modal;
        TFormInicial tools;
        tools.findChild<QPushButton*>(QStringLiteral("BitBtnConferirApuracao"))->click();
        QCOMPARE(modal.Shown(), QStringList{QStringLiteral("Trelvane::TFormConferirApuracao")});
    }

    void checksTheTypedCodeAndTheFile_data() { TestEngines::AddEngineRows(); }
    void checksTheTypedCodeAndTheFile() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        WriteTally();
        // The expected code is the SHA-256 of the saved file's bytes, as the lowercase hex that
        // QByteArray::toHex produces.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(ReadAll(QStringLiteral("qxa")), QCryptographicHash::Sha256)
                .toHex());
        DialogRecorder dialogs;
        TFormConferirApuracao form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Conferir apuração"));

        // The grouped form from PrintoutDigest is typed first; the raw hex digest, typed later,
        // draws no error dialog either, so both forms are accepted.
        Check(form, PrintoutDigest::Grouped(digest));
        QCOMPARE(Verdict(form), QStringLiteral("A APURAÇÃO CONFERE"));
        QVERIFY(Details(form).contains(QStringLiteral("O código digitado confere")));
        // Only one engine row writes the screenshot, so the rows do not overwrite each other's
        // picture.
        if (engine == DbEngine::SQLite)
            SaveShot(&form, QStringLiteral("conferir.png"));

        // Without a typed code the file alone is checked.
        Check(form, QString());
        QCOMPARE(Verdict(form), QStringLiteral("A APURAÇÃO CONFERE"));

        // A blank vote turned into a vote for slate 7 afterwards.
        db.Exec(QStringLiteral("update votacao set VOTO = '7' where VOTO = 'BR'"));
        // The tally file still holds the original counts, so the recount now disagrees with it.
        Check(form, digest);
        QCOMPARE(Verdict(form), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        const int line = QString::fromUtf8(ReadAll(QStringLiteral("qxa")))
                             .split(QStringLiteral("\r\n"))
                             .indexOf(QStringLiteral("VOTOS VÁLIDOS: 1 - 50,00 %")) +
                         1;
        QVERIFY(line > 0);
        QVERIFY2(
            Details(form).contains(QStringLiteral("difere da recontagem na linha %1:").arg(line)),
            qPrintable(Details(form)));
        QVERIFY(Details(form).contains(QStringLiteral("no arquivo:  VOTOS VÁLIDOS: 1 - 50,00 %")));
        // One valid vote at 50 % becomes two at 100 % once the former blank vote counts for slate
        // 7.
        QVERIFY(Details(form).contains(QStringLiteral("recontagem:  VOTOS VÁLIDOS: 2 - 100,00 %")));
        QVERIFY(Details(form).contains(QStringLiteral("O código digitado NÃO confere")));
        QVERIFY(dialogs.Texts().isEmpty());

        // Something that is not a code is refused in words.
        Check(form, QStringLiteral("123"));
        // The refusal is a single error dialog; none of the earlier checks raised any dialog.
        QCOMPARE(dialogs.Texts(DialogKind::Error).size(), 1);
        QVERIFY(
            dialogs.Texts(DialogKind::Error)
                .first()
                .startsWith(QStringLiteral("O código digitado não é um código de verificação")));
    }

    // With no tally saved yet, checking only informs the user in a dialog and leaves the verdict
    // label empty.
    void withoutTallyFile() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormConferirApuracao form;
        Check(form, QString());
        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 QStringList{QStringLiteral("Arquivo ainda não foi gerado.")});
        QVERIFY(Verdict(form).isEmpty());
    }
};

QTEST_MAIN(TestTallyCheckWindow)
#include "tst_tallycheckwindow.moc"
