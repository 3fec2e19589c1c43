/*
 * Tests how the booth turns keyboard keys into its two digit panels, its slate label and the
 * stored vote, and that its help line names those keys. Each test builds an `Election`: a
 * temporary SQLite installation holding a running election, slates "12" and "7" and one voter
 * already released, with the booth shown and polled once so that voter is at the booth. The
 * data-driven test types the digits in `before` and then sends one press and release with a chosen
 * key code, modifiers and text. It then compares both panels, the slate label and the stored vote,
 * and checks that no dialog was recorded.
 */
#include "election/FormTolvek.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QtTest>
#include <memory>

using namespace ElectionSeed;

namespace {

// A running election with slates 12 and 7, one voter released, and the booth.
struct Election {
    // `db` is built from `install`, which works because `install` is declared before `db` below
    // and so is constructed first.
    Election() : db(install, DbEngine::SQLite) {
        // The pause is a static setting of `TFormTolvek` that every booth shares; the destructor
        // puts it back to 3000.
        TFormTolvek::SetPausaFimMs(0);
        // Without a ready database the fixture stops before seeding, and `booth` stays null.
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        // The voter is stored as LIBERADO, so the booth's first Poll finds a released voter
        // without any release station.
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                 QStringLiteral("LIBERADO"));
        booth = std::make_unique<TFormTolvek>();
        booth->show();
        // Polling once here puts the released voter at the booth before any key is sent.
        booth->Poll();
    }
    ~Election() { TFormTolvek::SetPausaFimMs(3000); }

    // Looks the label up by object name among the booth's children and returns its current text.
    QString Text(const char* label) {
        return booth->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    // Reads VOTO from a votacao row whose VOTO is not empty; rows that expect nothing to be stored
    // compare this with an empty string.
    QString StoredVote() {
        return db.Select(QStringLiteral("select VOTO from votacao where VOTO <> ''"))
            .FieldByName(QStringLiteral("VOTO"));
    }

    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    std::unique_ptr<TFormTolvek> booth;
};

// The text X11 gives Delete: DEL, or nothing on some setups.
const QString Del = QString(QChar(0x7f));

} // namespace

class TestBoothKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each key as a US layout sends it (NumLock off unless the row says so), after the digits
    // in `before`: what the booth shows and stores.
    void keysOfEveryKeyboard_data() {
        // `before` is typed first; `key`, `modifiers` and `text` make up the single event; the
        // last four columns are the expected panel texts, slate label and stored vote.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("slate");
        QTest::addColumn<QString>("stored");
        // Kept as an int because the `modifiers` column is an int.
        const int keypad = int(Qt::KeypadModifier);

        // Keypad digits with NumLock off: the keys under the digits, no text.
        const Qt::Key numLockOff[10] = {
            Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left,
            Qt::Key_Clear,  Qt::Key_Right, Qt::Key_Home, Qt::Key_Up,       Qt::Key_PageUp};
        // Each digit gets two rows. With NumLock off, the navigation key under the digit is sent
        // with KeypadModifier and no text; with NumLock on, Key_0 plus the digit is sent with the
        // digit as text. Both expect the digit in the first panel. For example, digit 4 off sends
        // Key_Left. Only 7 names a slate, because slate "7" has one digit.
        for (int digit = 0; digit < 10; ++digit) {
            const QString typed = QString::number(digit);
            const QString slate =
                digit == 7 ? QStringLiteral("CHAPA SETE") : QStringLiteral("NULO");
            QTest::addRow("teclado numérico %d, NumLock desligado", digit)
                << QString() << int(numLockOff[digit]) << keypad << QString() << typed << QString()
                << slate << QString();
            QTest::addRow("teclado numérico %d, NumLock ligado", digit)
                << QString() << int(Qt::Key_0 + digit) << keypad << typed << typed << QString()
                << slate << QString();
        }
        // After "1", keypad Down with no text counts as 2, giving panels 1 and 2 and slate 12;
        // nothing is stored before confirming.
        QTest::newRow("dois dígitos do teclado numérico, NumLock desligado")
            << QStringLiteral("1") << int(Qt::Key_Down) << keypad << QString() << "1"
            << "2"
            << "CHAPA AZUL" << QString();

        // CORRIGE: Delete, and the keypad's decimal key whatever layout and NumLock say.
        QTest::newRow("Delete") << QStringLiteral("12") << int(Qt::Key_Delete) << 0 << Del
                                << QString() << QString() << "..." << QString();
        // Delete whose event carries no text must still clear both panels and bring the label back
        // to "...".
        QTest::newRow("Delete sem texto")
            << QStringLiteral("12") << int(Qt::Key_Delete) << 0 << QString() << QString()
            << QString() << "..." << QString();
        // Keypad Delete with DEL as text, the key that NumLock off puts on the decimal key.
        QTest::newRow("Del do teclado numérico, NumLock desligado")
            << QStringLiteral("12") << int(Qt::Key_Delete) << keypad << Del << QString()
            << QString() << "..." << QString();
        // The decimal key sends "." on a US layout and "," on ABNT2 (next row); both must correct.
        QTest::newRow("ponto do teclado numérico, NumLock ligado (US)")
            << QStringLiteral("12") << int(Qt::Key_Period) << keypad << "." << QString()
            << QString() << "..." << QString();
        // Comma with KeypadModifier, as ABNT2 sends the decimal key with NumLock on.
        QTest::newRow("vírgula do teclado numérico, NumLock ligado (ABNT2)")
            << QStringLiteral("12") << int(Qt::Key_Comma) << keypad << "," << QString() << QString()
            << "..." << QString();

        // CONFIRMA and BRANCO on the keypad.
        QTest::newRow("Enter do teclado numérico")
            << QStringLiteral("12") << int(Qt::Key_Enter) << keypad << "\r" << QString()
            << QString() << "..."
            << "12";
        // Keypad minus after "1" clears the typed digit: both panels show 0, the label reads
        // BRANCO, and nothing is stored without a confirmation.
        QTest::newRow("menos do teclado numérico")
            << QStringLiteral("1") << int(Qt::Key_Minus) << keypad << "-"
            << "0"
            << "0"
            << "BRANCO" << QString();

        // Keys that are not the keypad's change nothing.
        QTest::newRow("seta para a esquerda")
            << QStringLiteral("1") << int(Qt::Key_Left) << 0 << QString() << "1" << QString()
            << "NULO" << QString();
        // Home without KeypadModifier is not keypad 7: the "1" stays and the label keeps NULO.
        QTest::newRow("Home") << QStringLiteral("1") << int(Qt::Key_Home) << 0 << QString() << "1"
                              << QString() << "NULO" << QString();
        // Only the keypad's period corrects; the main keyboard's period is ignored.
        QTest::newRow("ponto do teclado principal")
            << QStringLiteral("1") << int(Qt::Key_Period) << 0 << "."
            << "1" << QString() << "NULO" << QString();
        // Keypad plus carries text but is not a booth key, so it changes nothing.
        QTest::newRow("mais do teclado numérico")
            << QStringLiteral("1") << int(Qt::Key_Plus) << keypad << "+"
            << "1" << QString() << "NULO" << QString();
    }
    // One fresh election per row, so rows cannot see each other's digits or votes.
    void keysOfEveryKeyboard() {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, slate);
        QFETCH(QString, stored);
        Election election;
        QUORVIX_USE_DATABASE(election.db);
        // The leading digits go through keyClick, which derives each key from its Latin-1
        // character.
        for (QChar digit : before)
            QTest::keyClick(election.booth.get(), digit.toLatin1());
        // Press and release are sent separately so that the event carries exactly the row's text,
        // including none, rather than text derived from the key.
        QTest::sendKeyEvent(QTest::Press, election.booth.get(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, election.booth.get(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        // The panels are QLabels looked up by object name.
        QCOMPARE(election.Text("PanelNumeroUm"), first);
        QCOMPARE(election.Text("PanelNumeroDois"), second);
        QCOMPARE(election.Text("LabelVoto"), slate);
        QCOMPARE(election.StoredVote(), stored);
        // Any dialog the booth raised during the keys would fail the row.
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // The help line names the keys the booth takes.
    void helpNamesTheKeys() {
        Election election;
        QUORVIX_USE_DATABASE(election.db);
        // LabelTeclas is read as soon as the booth has polled, before any key is typed.
        const QString help = election.Text("LabelTeclas");
        QVERIFY2(help.contains(QStringLiteral("- BRANCO")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral(", ou Del CORRIGE")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("Enter CONFIRMA")), qPrintable(help));
    }
};

// Builds the application and runs every private slot, with each data row as its own run.
QTEST_MAIN(TestBoothKeys)
#include "tst_boothkeys.moc"
