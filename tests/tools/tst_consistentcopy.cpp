#include "core/Clock.h"
#include "core/db/SQLiteFiles.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/PageLayout.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/tools/ExpectedTexts.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/FormBackup.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace ExpectedTexts;
using namespace ToolsFixture;
using namespace Trelvane;

namespace {

const QString kDatabase = QStringLiteral("database.sqlite");
constexpr int kCopies = 12;

// Sound, holding the eight tables, and in one committed state of the writer: one letter in
// every vote, and the letter and count it recorded match the rows present.
void VerifyConsistent(const QString& copy) {
    QCOMPARE(IntegrityCheck(copy), QStringLiteral("ok"));
    QCOMPARE(SQLiteFiles::ElectionDatabaseProblem(copy), QString());
    const QStringList letters = FileColumn(
        copy,
        QStringLiteral("select distinct substr(VOTO, 1, 1) from votacao where SITUACAO = ''"));
    QCOMPARE(letters.size(), 1);
    const QStringList count = FileColumn(copy, QStringLiteral("select count(*) from votacao"));
    QVERIFY(count.first().toInt() >= 2000);
    QCOMPARE(FileColumn(copy, QStringLiteral("select COD from sistema")),
             QStringList{letters.first() + QLatin1Char(':') + count.first()});
}

// Another process writing the election database in a loop, as a busy booth does.
class Writer {
public:
    explicit Writer(const QString& database) {
        process_.setProgram(WriterProgram());
        process_.setArguments({database});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Writer() {
        process_.kill();
        process_.waitForFinished();
    }
    bool WaitUntilWriting() {
        return process_.waitForReadyRead(60000) && process_.readLine() == "pronto\n";
    }
    bool IsWriting() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

} // namespace

class TestConsistentCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::SetNowForTests({}); }

    // Exports taken through the window while another process writes are consistent databases.
    void exportWhileAnotherProcessWrites() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(17, 42)); });
        Writer writer(install.FilePath(kDatabase));
        QVERIFY(writer.WaitUntilWriting());
        DialogRecorder dialogs;
        TFormBackup form;

        for (int copy = 0; copy < kCopies; ++copy) {
            dialogs.ExpectQuestion(kExportQuestion, true);
            form.findChild<QPushButton*>(QStringLiteral("BitBtnExportar"))->click();
        }

        QVERIFY(writer.IsWriting());
        QCOMPARE(dialogs.Texts(DialogKind::Information), QStringList(kCopies, kBackupSaved));
        const QStringList copies = QDir(QStringLiteral("backup")).entryList(QDir::Files);
        QCOMPARE(copies.size(), kCopies);
        for (const QString& copy : copies)
            VerifyConsistent(QStringLiteral("backup/") + copy);
    }

    // The same for the copy every database action shares (wipe archive, safety copy).
    void copyWhileAnotherProcessWrites() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        Writer writer(install.FilePath(kDatabase));
        QVERIFY(writer.WaitUntilWriting());

        for (int copy = 0; copy < kCopies; ++copy) {
            const QString target = install.FilePath(QStringLiteral("copia-%1.sqlite").arg(copy));
            SQLiteFiles::CopyConsistent(install.FilePath(kDatabase), target);
            VerifyConsistent(target);
        }
        QVERIFY(writer.IsWriting());
    }

    // The pages of the database keep the order in which votes were cast and voters marked;
    // neither a copy nor a loaded database may keep it.
    void copiesAreRebuilt_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("cópia") << false;
        QTest::newRow("banco carregado") << true;
    }
    void copiesAreRebuilt() {
        QFETCH(bool, restore);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        ElectionSeed::AddVotesOutOfOrder(db, 100);
        const QString source = install.FilePath(kDatabase);
        QVERIFY(!PageLayout::OutOfKeyOrder(source).isEmpty());
        const auto rows = SnapshotOfFile(source);

        const QString target = install.FilePath(QStringLiteral("copia.sqlite"));
        if (restore) {
            QVERIFY(QFile::copy(install.FilePath(QStringLiteral("void.sqlite")), target));
            SQLiteFiles::Restore(source, target);
        } else {
            SQLiteFiles::CopyConsistent(source, target);
        }

        QCOMPARE(PageLayout::OutOfKeyOrder(target), QStringList());
        QCOMPARE(SnapshotOfFile(target), rows);
        // Nothing of the rebuilding is left beside it.
        QCOMPARE(QDir(install.Path()).entryList({QStringLiteral("*parcial*")}, QDir::Files),
                 QStringList());
    }

    // A copy never takes the place of an existing file.
    void copyRefusesAnExistingDestination() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        WriteAll(QStringLiteral("ocupado.sqlite"), "arquivo de outra pessoa");
        QVERIFY_THROWS_EXCEPTION(std::exception, SQLiteFiles::CopyConsistent(
                                                     kDatabase, QStringLiteral("ocupado.sqlite")));
        QCOMPARE(ReadAll(QStringLiteral("ocupado.sqlite")), QByteArray("arquivo de outra pessoa"));
    }
};

QTEST_MAIN(TestConsistentCopy)
#include "tst_consistentcopy.moc"
