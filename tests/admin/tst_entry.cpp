/*
 * Tests the program's entry point, QuorvixEntry::Run, which takes the command line, the program
 * folder and an optional message loop. From these it either starts the login window, runs one of
 * the switches that need the administrator ("-clear", "-db-backup"), or starts another program
 * ("-remove", "-tools"). Most tests build a temporary installation and recorders that capture the
 * dialogs and modal windows the entry shows, write SQLite files in the current folder through the
 * helpers below, then call Run and check its code, the dialog texts, the database bytes and the
 * backup folder. LoopProbe replaces the message loop, so a test sees which window would have run
 * and the database as it stood at that moment. A writer process, a shell-script program, the real
 * binary and a file-size limit make races, missing programs and full disks repeatable, and cleanup
 * resets the test clock after every test.
 */
#include "admin/QuorvixEntry.h"
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesEDCrypt.h"
#include "core/FilesLogsUtils.h"
#include "core/ToolkitTranslation.h"
#include "core/db/DatabaseConfig.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/PageLayout.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Relative name, so it resolves against the current folder; the switches must act on this file
// only, as switchesWorkOnlyOnTheConfiguredFile checks.
const QString kDatabase = QStringLiteral("database.sqlite");
// The file the entry copies to create a missing database or to replace one on a switch.
const QString kTemplate = QStringLiteral("void.sqlite");
// Exact information texts; tests compare whole lists, so any change to the wording fails them.
const QString kBackupDone = QStringLiteral("Backup feito na pasta \\backup.");
const QString kClearDone = QStringLiteral("Limpeza feita.");
// Class name ModalRecorder reports for the administrator's password window.
const QString kAdminWindow = QStringLiteral("TFormSenhaAdministrador");
// Not a SQLite file and 65,558 bytes long: a byte-for-byte comparison proves it was left alone,
// the entry cannot read it as a database, and it is well above the 16 KiB limit used for full-disk
// tests.
const QByteArray kCurrentData = "BANCO-DA-ELEICAO-ATUAL" + QByteArray(64 * 1024, 'v');

// A missing or unreadable file gives an empty array, so it compares equal to an empty file;
// LoopProbe keeps a separate flag for existence.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this helper only, but still marks the calling test as failed.
void WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The shipped template when the build made one, else a stand-in: the entry only copies it.
QByteArray TemplateData() {
    // Tests call this only for its side effect when they need a template on disk. A file written
    // here does not begin with the SQLite header, so VerifyResetToTemplate falls back to comparing
    // bytes.
    if (!QFile::exists(kTemplate))
        WriteAll(kTemplate, "MODELO-VAZIO");
    return ReadAll(kTemplate);
}

// The first column of every row of `sql` on the SQLite file, on a connection of its own; runs
// statements that return no rows as well.
QStringList OnFile(const QString& path, const QString& sql) {
    QStringList values;
    {
        // A named connection keeps these queries apart from any default connection the entry
        // opens; the inner block ends the database and query objects before removeDatabase, which
        // Qt needs so the connection is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("f"));
        db.setDatabaseName(path);
        // The 30-second busy timeout lets a query wait out a lock held by another writer instead
        // of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY=0;QSQLITE_BUSY_TIMEOUT=30000"));
        // qFatal stops the whole test run, so any SQL mistake in a test shows up as an abort
        // rather than a quiet mismatch.
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        // Only the first column is read, so a "select *" compares the first column of each row and
        // nothing more.
        while (query.next())
            values << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("f"));
    return values;
}

// The database a switch leaves: the template's tables as the template holds them, and a record
// of acts that starts with the switch itself (`option`). A stand-in template is only copied.
void VerifyResetToTemplate(const QByteArray& database, const QString& option) {
    const QByteArray shipped = TemplateData();
    // Any file that is not SQLite, such as the short one TemplateData writes, can only be checked
    // by its bytes.
    if (!shipped.startsWith("SQLite format 3")) {
        QCOMPARE(database, shipped);
        return;
    }
    // The bytes go to a scratch file because OnFile needs a path; it is removed first in case an
    // earlier failed run left it behind.
    const QString copy = QStringLiteral("reset-to-check.sqlite");
    QFile::remove(copy);
    WriteAll(copy, database);
    // The record of acts is left out here because the switch writes into it; it is checked on its
    // own below.
    const QString tables = QStringLiteral("select name from sqlite_master where type = 'table' and "
                                          "name not like 'sqlite_%' and name <> 'ocorrencias' "
                                          "order by name");
    QCOMPARE(OnFile(copy, tables), OnFile(kTemplate, tables));
    for (const QString& table : OnFile(kTemplate, tables)) {
        // Each template table must match in its row count and in the first column of every row.
        const QString rows = QStringLiteral("select count(*) from ") + table;
        QCOMPARE(OnFile(copy, rows), OnFile(kTemplate, rows));
        const QString first = QStringLiteral("select * from ") + table;
        QCOMPARE(OnFile(copy, first), OnFile(kTemplate, first));
    }
    // Exactly one row, the switch's own: for "-clear" its DETALHE must contain "-clear".
    const QStringList record = OnFile(copy, QStringLiteral("select DETALHE from ocorrencias"));
    QCOMPARE(record.size(), 1);
    QVERIFY2(record.first().contains(option), qPrintable(record.first()));
    QFile::remove(copy);
}

// The hash is pasted straight into the SQL text, so the password must hold no single quote; row ID
// 1 is the administrator the tests log in as "ADMIN".
void SetAdminPassword(const QString& password) {
    OnFile(kDatabase, QStringLiteral("update usuarios set SENHA = '") +
                          TFilesEDCrypt::New()->EncryptMD5(password) +
                          QStringLiteral("' where ID = 1"));
}

// An election database in the working folder: the template with one voter named `marker`, and
// a row large enough that a small disk limit stops any copy of it; the administrator's password
// changed from the initial one, and the election's events as given ("INICIADA", "ENCERRADA").
void WriteElection(const QString& marker, const QStringList& events = {}) {
    // QFile::copy does not overwrite an existing file, so the old database is removed first.
    QFile::remove(kDatabase);
    QVERIFY(QFile::copy(kTemplate, kDatabase));
    // Owner read and write only (0600), the mode the tests later expect the entry to keep.
    QFile::setPermissions(kDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With an empty template this marker is the only voter, so Voters on any copy names the
    // election it came from.
    OnFile(kDatabase, QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                                     "values ('1A', '") +
                          marker + QStringLiteral("', '1', '0', 'NAO')"));
    // hex(zeroblob(32768)) is 65,536 characters, which puts the file far above the 16 KiB
    // FileSizeLimit; its RA '1' is excluded when the booth test counts the writer's votes.
    OnFile(kDatabase, QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                     "('2024-10-06 10:00:00', '1', hex(zeroblob(32768)), '')"));
    // Each event is a row with empty RA and VOTO and the event in SITUACAO; "INICIADA" with no
    // "ENCERRADA" is the running election the switches refuse.
    for (const QString& event : events)
        OnFile(kDatabase, QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                                         "values ('2024-10-06 08:00:00', '', '', '") +
                              event + QStringLiteral("')"));
    // A password other than the initial one, so a confirmation with it is accepted rather than
    // warned about.
    SetAdminPassword(TestDatabase::AdminPassword);
}

// The settings the settings dialog writes for the working folder's database file.
void WriteSettings(const QString& database = kDatabase) {
    // SQLite with an empty host, user and password, port "0"; passing any other file name makes
    // the switches refuse before asking for the password.
    TestDatabase::WriteConfig({}, database, {}, {}, DbProtocol::SQLite, QStringLiteral("0"),
                              QStringLiteral("sqlite3_64.dll"));
}

QStringList Voters(const QString& path) {
    // Ordered by ID, so the marker from WriteElection comes first.
    return OnFile(path, QStringLiteral("select NOME from eleitores order by ID"));
}

// Another process writing the database in a loop, as a busy booth does.
class BoothWriter {
public:
    explicit BoothWriter(const QString& database) {
        // The writer program comes from a build definition; its error channel is forwarded to the
        // test output, while its standard output is kept for the ready line.
        process_.setProgram(QStringLiteral(QUORVIX_DATABASE_WRITER));
        process_.setArguments({database});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~BoothWriter() {
        // Killed and waited for, so no writer outlives its test and keeps the database locked.
        process_.kill();
        process_.waitForFinished();
    }
    BoothWriter(const BoothWriter&) = delete;
    BoothWriter& operator=(const BoothWriter&) = delete;
    bool WaitUntilWriting() {
        // True only when, within 60 seconds, the first line the writer prints is exactly "pronto".
        return process_.waitForReadyRead(60000) && process_.readLine() == "pronto\n";
    }
    // A writer that exited early or crashed makes this false, which fails the booth test's check
    // after each run.
    bool IsWriting() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

QStringList Arguments(const QStringList& rest) {
    // The first element is the program's own name, as in argv. For example, Arguments({"-clear"})
    // gives {"quorvix", "-clear"}, so the entry sees "-clear" as the first real argument.
    return QStringList{QStringLiteral("quorvix")} + rest;
}

QStringList LogLines() {
    // The log separates entries with CRLF; empty parts are dropped, so a missing log gives an
    // empty list.
    return QString::fromUtf8(ReadAll(TFilesLogsUtils::LogFileName()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Stands in for the message loop: notes the main window and the database at that moment.
struct LoopProbe {
    // Number of times the entry handed a window to the loop; 0 means it returned before any
    // window.
    int runs = 0;
    QString windowClass;
    QString windowTitle;
    QByteArray databaseAtStart;
    bool databaseExisted = false;

    // The closure captures this, so the probe must outlive the Run call it is passed to. It
    // returns 0 at once, so Run finishes without a real event loop.
    QuorvixEntry::MessageLoop Loop() {
        return [this](QWidget& window) {
            ++runs;
            windowClass = QString::fromLatin1(window.metaObject()->className());
            windowTitle = window.windowTitle();
            // Existence is noted apart from the bytes because ReadAll cannot tell a missing file
            // from an empty one.
            databaseExisted = QFile::exists(kDatabase);
            databaseAtStart = ReadAll(kDatabase);
            return 0;
        };
    }
};

// A program that writes its arguments, one "[argument]" a line, and its working folder.
void WriteFakeProgram(const QString& folder, const QString& name, const QString& marker) {
    // The script prints each argument as "[argument]" and then pwd into marker.tmp, and renames
    // that file to the marker only at the end. A test waiting for the marker therefore never reads
    // it half written. For "-tools" the marker holds "[-tools]" and then the folder.
    const QString path = QDir(folder).filePath(name);
    WriteAll(path, "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd; } > '" +
                       QFile::encodeName(marker) + ".tmp'\nmv '" + QFile::encodeName(marker) +
                       ".tmp' '" + QFile::encodeName(marker) + "'\n");
    // The script also needs the owner's execute bit, or a search along PATH could not start it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// Files larger than `bytes` cannot be written while this lives, as on a full disk.
class FileSizeLimit {
public:
    // Without ignoring SIGXFSZ, a write past the limit would kill the test process; with it
    // ignored, the write fails and the entry sees an error.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit changes; the hard limit stays, so the destructor can raise it back.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// Qt Test runs every private slot as a test; a slot ending in _data supplies the rows its namesake
// fetches with QFETCH.
class TestEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The settings' secret key goes to the test's own folders, never the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Tests that fix the clock to name backups leave it fixed; clearing it after each test brings
    // the real clock back.
    void cleanup() { Clock::SetNowForTests({}); }

    // Rows where the first argument is not exactly a lower-case switch, or the switch comes
    // second. For example, {"-Clear", "-clear"} starts normally, because only the first argument
    // is matched, and matched exactly.
    void noSwitchIsANormalStart_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("empty argument") << QStringList{QString()};
        QTest::newRow("upper case") << QStringList{QStringLiteral("-CLEAR")};
        QTest::newRow("mixed case") << QStringList{QStringLiteral("-Tools")};
        QTest::newRow("no hyphen") << QStringList{QStringLiteral("clear")};
        QTest::newRow("no hyphen, backup") << QStringList{QStringLiteral("db-backup")};
        QTest::newRow("two hyphens") << QStringList{QStringLiteral("--remove")};
        QTest::newRow("trailing blank") << QStringList{QStringLiteral("-tools ")};
        QTest::newRow("second argument")
            << QStringList{QStringLiteral("x"), QStringLiteral("-tools")};
        QTest::newRow("second argument, clear")
            << QStringList{QStringLiteral("-Clear"), QStringLiteral("-clear")};
    }

    void noSwitchIsANormalStart() {
        QFETCH(QStringList, arguments);
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        // A non-SQLite database that a normal start must leave byte for byte.
        WriteAll(kDatabase, kCurrentData);
        LoopProbe probe;

        QCOMPARE(QuorvixEntry::Run(Arguments(arguments), install.Path(), probe.Loop()), 0);

        QCOMPARE(probe.runs, 1);
        QCOMPARE(probe.windowClass, QStringLiteral("TFormLogin"));
        QCOMPARE(probe.windowTitle, QStringLiteral("Login do Sistema"));
        QCOMPARE(ReadAll(kDatabase), kCurrentData);
        QVERIFY(dialogs.Texts().isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("backup")));
        // Only the database and the template: a normal start writes no log, backup or other file
        // here.
        QCOMPARE(QDir().entryList(QDir::Files).size(), 2);
        // Run sets the application name, which both the application's own accessor and Qt report.
        QCOMPARE(AppInfo::ApplicationName(), QStringLiteral("Tolvek"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tolvek"));
    }

    void normalStartCreatesMissingDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        const QByteArray empty = TemplateData();
        LoopProbe probe;

        QCOMPARE(QuorvixEntry::Run(Arguments({}), install.Path(), probe.Loop()), 0);

        QVERIFY(probe.databaseExisted);
        // The missing database was created from the template before the loop got the window.
        QCOMPARE(probe.databaseAtStart, empty);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The first data access reports a missing database; the entry says nothing.
    void normalStartWithoutTemplateIsSilent() {
        TempInstallation install;
        DialogRecorder dialogs;
        // With no template there is nothing to copy, yet the loop still runs once.
        QFile::remove(kTemplate);
        LoopProbe probe;

        QCOMPARE(QuorvixEntry::Run(Arguments({}), install.Path(), probe.Loop()), 0);

        QCOMPARE(probe.runs, 1);
        QVERIFY(!probe.databaseExisted);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void normalStartShowsAnEscapingError() {
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();

        // An exception thrown out of the loop becomes an error dialog with its text and a return
        // code of 1.
        const int code = QuorvixEntry::Run(Arguments({}), install.Path(), [](QWidget&) -> int {
            throw QuorvixError(QStringLiteral("Janela falhou"));
        });

        QCOMPARE(code, 1);
        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{QStringLiteral("Janela falhou")});
    }

    // The real message loop ends when the login window closes.
    void programEndsWhenLoginCloses() {
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        bool clicked = false;
        // No loop is passed below, so Run uses the real event loop. This timer fires once that
        // loop turns and closes the visible login window, which ends the loop with 0. If no login
        // window is visible, clicked stays false and the test fails.
        QTimer::singleShot(0, this, [&clicked] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->inherits("TFormLogin")) {
                    SaveShot(window, QStringLiteral("login.png"));
                    window->close();
                    clicked = true;
                }
            }
        });

        QCOMPARE(QuorvixEntry::Run(Arguments({}), install.Path()), 0);
        QVERIFY(clicked);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The administrator confirms; the election is kept in "backup" as "-db-backup" names its
    // copies, and the login follows on the empty database.
    void clearResetsThenStartsNormally() {
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        // The backup name takes the clock to the minute: 17:04:59 gives "1704", with the seconds
        // dropped.
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 10, 6), QTime(17, 4, 59)); });
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"),
                      {QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")});
        // A leftover journal beside the database must not survive; SQLite could treat it as
        // belonging to the new file.
        WriteAll(kDatabase + QStringLiteral("-journal"), "JOURNAL-DO-BANCO-ANTIGO");
        LoopProbe probe;

        QCOMPARE(
            QuorvixEntry::Run(Arguments({QStringLiteral("-clear")}), install.Path(), probe.Loop()),
            0);

        QCOMPARE(windows.Shown(), QStringList{kAdminWindow});
        QCOMPARE(dialogs.Texts(DialogKind::Information), QStringList{kClearDone});
        // The only dialog is the information after the clear; the password window is counted
        // apart, by ModalRecorder.
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(probe.runs, 1);
        VerifyResetToTemplate(probe.databaseAtStart, QStringLiteral("-clear"));
        // The database the loop saw is the one left behind: nothing changed it after the reset.
        QCOMPARE(ReadAll(kDatabase), probe.databaseAtStart);
        QVERIFY(!QFile::exists(kDatabase + QStringLiteral("-journal")));
        // Sorted by name, so the database comes before the template; nothing else is left in the
        // folder.
        QCOMPARE(QDir().entryList(QDir::Files), (QStringList{kDatabase, kTemplate}));
        // The copy is named "auto-", then the clock as day, month, year, hour and minute, then "-"
        // and the database's file name.
        const QString copy = QStringLiteral("backup/auto-061020241704-database.sqlite");
        QCOMPARE(QDir(QStringLiteral("backup")).entryList(QDir::Files),
                 QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(Voters(copy), QStringList{QStringLiteral("ELEICAO-ATUAL")});
        // SQLite's own check must report "ok", so the copy is a sound database and not a torn one.
        QCOMPARE(OnFile(copy, QStringLiteral("PRAGMA integrity_check")),
                 QStringList{QStringLiteral("ok")});
        QCOMPARE(FileMode(copy), 0600);
    }

    // Without a template nothing can replace the database: it stays, and the user is told.
    void clearWithoutTemplateKeepsDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        QFile::remove(kTemplate);
        WriteAll(kDatabase, kCurrentData);
        LoopProbe probe;

        // The return code is not checked here; only the kept database, the single error text and
        // the login that still follows.
        QuorvixEntry::Run(Arguments({QStringLiteral("-clear")}), install.Path(), probe.Loop());

        QCOMPARE(ReadAll(kDatabase), kCurrentData);
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(dialogs.Texts(DialogKind::Error),
                 QStringList{QStringLiteral(
                     "A limpeza não foi feita: o modelo de banco vazio \"void.sqlite\" não foi "
                     "encontrado.")});
        QCOMPARE(probe.runs, 1);
    }

    // Copies go to "backup" of the program's folder; the database is the working folder's. The
    // copy and its folder are their owner's alone, whatever the umask.
    void dbBackupCopiesThenResets() {
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        // The program folder is separate from the current folder, which shows that the copy goes
        // under the program folder while the database is the current folder's.
        QTemporaryDir programFolder;
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 10, 6), QTime(17, 4, 59)); });
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        // A database readable by group and others (0644) together with a umask of 022: both the
        // copy and the reset database must still come out 0600.
        QFile::setPermissions(kDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // The umask is restored right after Run, before any check can return early and leave it
        // changed.
        const mode_t previousUmask = ::umask(022);
        LoopProbe probe;

        const int code = QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}),
                                           programFolder.path(), probe.Loop());
        ::umask(previousUmask);

        QCOMPARE(code, 0);
        // Unlike "-clear", "-db-backup" ends without the login window.
        QCOMPARE(probe.runs, 0);
        QCOMPARE(windows.Shown(), QStringList{kAdminWindow});
        QCOMPARE(dialogs.Texts(), QStringList{kBackupDone});
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Information);
        const QDir backup(programFolder.filePath(QStringLiteral("backup")));
        const QString copy = backup.filePath(QStringLiteral("auto-061020241704-database.sqlite"));
        QCOMPARE(backup.entryList(QDir::Files),
                 QStringList{QStringLiteral("auto-061020241704-database.sqlite")});
        QCOMPARE(Voters(copy), QStringList{QStringLiteral("ELEICAO-ATUAL")});
        QCOMPARE(OnFile(copy, QStringLiteral("PRAGMA integrity_check")),
                 QStringList{QStringLiteral("ok")});
        QCOMPARE(FileMode(copy), 0600);
        QCOMPARE(FileMode(backup.path()), 0700);
        VerifyResetToTemplate(ReadAll(kDatabase), QStringLiteral("-db-backup"));
        QCOMPARE(FileMode(kDatabase), 0600);
        // No "backup" folder in the current folder: the copy went only to the program folder.
        QVERIFY(!QFile::exists(QStringLiteral("backup")));
    }

    // The copy is a rebuilt file: its pages do not keep the order of the votes, as the
    // database's own pages do.
    void dbBackupCopyIsRebuilt() {
        TempInstallation install;
        DialogRecorder dialogs;
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 10, 6), QTime(17, 4, 59)); });
        {
            TestDatabase db(install, DbEngine::SQLite);
            QUORVIX_USE_DATABASE(db);
            ElectionSeed::AddVotesOutOfOrder(db, 100);
            db.ChangeAdminPassword();
        }
        // Precondition: the source's pages are out of key order; without it, the check on the copy
        // below would prove nothing.
        QVERIFY(!PageLayout::OutOfKeyOrder(kDatabase).isEmpty());
        const QStringList votes = OnFile(kDatabase, QStringLiteral("select RA from votacao"));
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);

        QCOMPARE(dialogs.Texts(), QStringList{kBackupDone});
        const QString copy = QStringLiteral("backup/auto-061020241704-database.sqlite");
        // The same RA values in the same order as each file returns them: nothing lost or added.
        QCOMPARE(OnFile(copy, QStringLiteral("select RA from votacao")), votes);
        QCOMPARE(PageLayout::OutOfKeyOrder(copy), QStringList());
    }

    void dbBackupWithoutDatabaseCreatesIt() {
        TempInstallation install;
        DialogRecorder dialogs;
        // No database exists here, so the backup folder is created empty and the database comes
        // from the template.
        const QByteArray empty = TemplateData();

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);

        QCOMPARE(dialogs.Texts(DialogKind::Information), QStringList{kBackupDone});
        QVERIFY(QDir(QStringLiteral("backup")).exists());
        QVERIFY(QDir(QStringLiteral("backup")).isEmpty());
        QCOMPARE(ReadAll(kDatabase), empty);
    }

    // A second backup in the same minute keeps the first copy (the finished election) intact.
    void dbBackupTwiceInOneMinuteKeepsBoth() {
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        // Both runs fall in the same minute, 03:04, so their names would clash without a suffix.
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("PRIMEIRA-ELEICAO"));
        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);
        WriteElection(QStringLiteral("TESTES-DEPOIS"));
        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);

        QCOMPARE(dialogs.Texts(), (QStringList{kBackupDone, kBackupDone}));
        const QDir backup(QStringLiteral("backup"));
        // entryList sorts by name, and "-2-" sorts before "-database" because '2' comes before
        // 'd', so the second copy is listed first.
        QCOMPARE(backup.entryList(QDir::Files),
                 (QStringList{QStringLiteral("auto-020120240304-2-database.sqlite"),
                              QStringLiteral("auto-020120240304-database.sqlite")}));
        QCOMPARE(Voters(backup.filePath(QStringLiteral("auto-020120240304-database.sqlite"))),
                 QStringList{QStringLiteral("PRIMEIRA-ELEICAO")});
        QCOMPARE(Voters(backup.filePath(QStringLiteral("auto-020120240304-2-database.sqlite"))),
                 QStringList{QStringLiteral("TESTES-DEPOIS")});
    }

    void copyFailureKeepsDatabase_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("-db-backup") << QStringLiteral("-db-backup");
        QTest::newRow("-clear") << QStringLiteral("-clear");
    }

    // A copy that cannot be written (here: a full disk) must not cost the election's database.
    void copyFailureKeepsDatabase() {
        QFETCH(QString, option);
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        const QByteArray current = ReadAll(kDatabase);
        LoopProbe probe;

        int code = 0;
        {
            // The block lifts the limit before the checks, which read files and the log.
            FileSizeLimit disk(16 * 1024);
            code = QuorvixEntry::Run(Arguments({option}), install.Path(), probe.Loop());
        }

        QCOMPARE(windows.Shown(), QStringList{kAdminWindow});
        // "-clear" goes on to the login, on the database it could not clear.
        QCOMPARE(code, option == QLatin1String("-clear") ? 0 : 1);
        QCOMPARE(probe.runs, option == QLatin1String("-clear") ? 1 : 0);
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("Não foi possível copiar o banco de dados para a pasta "
                                    "\\backup (")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("). O banco de dados não foi apagado.")));
        // The failed copy is logged once, and no partial copy is left in the backup folder.
        QCOMPARE(LogLines().size(), 1);
        QVERIFY(QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    // A database that cannot be read cannot confirm its administrator: it is not copied, and
    // not replaced.
    void dbBackupKeepsADamagedDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        TemplateData();
        WriteSettings();
        // The database is not SQLite, so the password cannot be checked against it; the entry
        // returns 1 and changes nothing.
        WriteAll(kDatabase, kCurrentData);

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 1);

        QCOMPARE(ReadAll(kDatabase), kCurrentData);
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Não foi possível conferir a senha do "
                                                          "administrador")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("Nada foi alterado.")));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QVERIFY(QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    // A booth in another process writes all the time (from the moment the administrator has
    // confirmed): every copy is one committed state of the database, sound and whole, before
    // the database is replaced.
    void dbBackupWhileABoothWrites() {
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        std::unique_ptr<BoothWriter> booth;
        // The handler types the administrator's name and password and clicks confirm, and only
        // then starts the writer, so writing begins after confirmation. If the writer does not
        // report ready, it returns Rejected and the switch does nothing.
        windows.OnWindow(kAdminWindow, [&](QDialog* form) {
            QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditUsuario")),
                             QStringLiteral("ADMIN"));
            QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("EditSenha")),
                             TestDatabase::AdminPassword);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtnConfirmar")),
                              Qt::LeftButton);
            booth = std::make_unique<BoothWriter>(install.FilePath(kDatabase));
            return booth->WaitUntilWriting() ? form->result() : int(QDialog::Rejected);
        });
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(17, 42)); });
        TemplateData();
        WriteSettings();
        // Six backups in the same minute, each racing a fresh writer; the six names must all
        // differ, as in dbBackupTwiceInOneMinuteKeepsBoth.
        constexpr int kRuns = 6;
        for (int run = 0; run < kRuns; ++run) {
            WriteElection(QStringLiteral("ELEICAO-%1").arg(run));
            QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()),
                     0);
            QVERIFY(booth && booth->IsWriting());
            // The writer is stopped before the next WriteElection removes and replaces the file.
            booth.reset();
        }

        QCOMPARE(dialogs.Texts(), QStringList(kRuns, kBackupDone));
        const QStringList copies = QDir(QStringLiteral("backup")).entryList(QDir::Files);
        QCOMPARE(copies.size(), kRuns);
        for (const QString& name : copies) {
            const QString copy = QStringLiteral("backup/") + name;
            QCOMPARE(OnFile(copy, QStringLiteral("PRAGMA integrity_check")),
                     QStringList{QStringLiteral("ok")});
            // One round of the writer: one letter in its votes, and the count it recorded.
            const QStringList letters =
                OnFile(copy, QStringLiteral("select distinct substr(VOTO, 1, 1) from votacao "
                                            "where SITUACAO = '' and RA <> '1'"));
            QCOMPARE(letters.size(), 1);
            const QStringList count = OnFile(copy, QStringLiteral("select count(*) from votacao"));
            // The writer records its round as letter, colon and row count. For example, letter "B"
            // with 41 rows must read "B:41", so the copy holds exactly one committed state.
            QCOMPARE(OnFile(copy, QStringLiteral("select COD from sistema")),
                     QStringList{letters.first() + QLatin1Char(':') + count.first()});
            // Only the marker voter: the writer adds votes but no voters.
            QCOMPARE(Voters(copy).size(), 1);
        }
    }

    // Any other failure is logged and answered with the program's general error message.
    void dbBackupFailureIsLoggedAndReported() {
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        const QByteArray current = ReadAll(kDatabase);
        // A file named "backup" stops the folder from being created, which leads to the general
        // message, a code of 1 and one log line naming the folder.
        WriteAll(QStringLiteral("backup"), "um arquivo onde deveria estar a pasta");

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 1);

        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{QStringLiteral("Algo deu errado!")});
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(ReadAll(kDatabase), current);
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral("backup")));
    }

    void switchesNeedTheAdministrator_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("password"); // empty: the window is closed
        QTest::addColumn<QString>("information");
        QTest::addColumn<QString>("warning");
        // For each switch: the window closed, a wrong password, and the right but initial
        // password.
        for (const char* option : {"-clear", "-db-backup"}) {
            const QString name = QLatin1String(option);
            QTest::newRow(qPrintable(name + QStringLiteral(", window closed")))
                << name << QString() << QString() << QString();
            QTest::newRow(qPrintable(name + QStringLiteral(", wrong password")))
                << name << QStringLiteral("segredo1")
                << QStringLiteral("Usuário ou Senha Inválidos!") << QString();
            // Right, but anyone may know it.
            QTest::newRow(qPrintable(name + QStringLiteral(", initial password")))
                << name << QStringLiteral("admin") << QString()
                << QStringLiteral("A senha do administrador ainda é a senha inicial do sistema, "
                                  "que todos podem conhecer, e não serve para confirmar esta "
                                  "ação. Troque-a primeiro no Quorvix: entre com ela em \"Login "
                                  "do Sistema\", que pede a nova senha.\r\rNada foi alterado.");
        }
    }

    // Without the administrator confirmed in the window, neither switch copies or changes a
    // thing; "-clear" still goes on to the login.
    void switchesNeedTheAdministrator() {
        QFETCH(QString, option);
        QFETCH(QString, password);
        QFETCH(QString, information);
        QFETCH(QString, warning);
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        QStringList asked;
        // An empty password row answers with an empty user, standing for a closed window; asked
        // collects each time the window is shown.
        AdministratorAnswer::Answer(
            windows, password.isEmpty() ? QString() : QStringLiteral("ADMIN"), password, &asked);
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        // For the initial-password row the database really holds "admin", so the password is right
        // but still refused.
        if (password == QLatin1String("admin"))
            SetAdminPassword(password);
        const QByteArray current = ReadAll(kDatabase);
        LoopProbe probe;

        const int code = QuorvixEntry::Run(Arguments({option}), install.Path(), probe.Loop());

        // Shown exactly once: a failed or refused confirmation is not asked again.
        QCOMPARE(asked.size(), 1);
        const bool clear = option == QLatin1String("-clear");
        // Refused, "-clear" still returns 0 and runs the login; "-db-backup" returns 1 with no
        // window.
        QCOMPARE(code, clear ? 0 : 1);
        QCOMPARE(probe.runs, clear ? 1 : 0);
        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 information.isEmpty() ? QStringList() : QStringList{information});
        QCOMPARE(dialogs.Texts(DialogKind::Warning),
                 warning.isEmpty() ? QStringList() : QStringList{warning});
        QVERIFY(dialogs.Texts(DialogKind::Error).isEmpty());
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    void switchesRefuseWhileTheElectionRuns_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("refused");
        // Only "INICIADA" without "ENCERRADA" counts as running; a closed election or one not
        // started lets the switch go ahead.
        const QStringList running{QStringLiteral("INICIADA")};
        const QStringList closed{QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")};
        for (const char* option : {"-clear", "-db-backup"}) {
            const QString name = QLatin1String(option);
            QTest::newRow(qPrintable(name + QStringLiteral(", election running")))
                << name << running << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", election closed")))
                << name << closed << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", election not started")))
                << name << QStringList() << false;
        }
    }

    // A booth voting on the file would lose its votes: while the election runs (started and
    // not closed) neither switch copies or replaces anything.
    void switchesRefuseWhileTheElectionRuns() {
        QFETCH(QString, option);
        QFETCH(QStringList, events);
        QFETCH(bool, refused);
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), TestDatabase::AdminPassword);
        // 09:30 gives "0930" in the copy's name below.
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 10, 6), QTime(9, 30)); });
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"), events);
        const QByteArray current = ReadAll(kDatabase);
        LoopProbe probe;

        // The code is not checked; the window is shown in every row, so the state is checked after
        // the password.
        QuorvixEntry::Run(Arguments({option}), install.Path(), probe.Loop());

        QCOMPARE(windows.Shown(), QStringList{kAdminWindow});
        const QStringList copies = QDir(QStringLiteral("backup")).entryList(QDir::Files);
        if (refused) {
            QCOMPARE(dialogs.Texts(DialogKind::Error),
                     QStringList{QStringLiteral("A eleição está em andamento (iniciada e não "
                                                "encerrada): ") +
                                 option +
                                 QStringLiteral(" apagaria os votos gravados e os que as cabines "
                                                "ainda gravarem. Encerre a eleição em \"Iniciar "
                                                "/ Encerrar Eleição\" e tente de novo.\r\rNada "
                                                "foi alterado.")});
            QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
            QCOMPARE(ReadAll(kDatabase), current);
            QVERIFY(copies.isEmpty());
        } else {
            QCOMPARE(dialogs.Texts(),
                     QStringList{option == QLatin1String("-clear") ? kClearDone : kBackupDone});
            VerifyResetToTemplate(ReadAll(kDatabase), option);
            QCOMPARE(copies, QStringList{QStringLiteral("auto-061020240930-database.sqlite")});
            QCOMPARE(Voters(QStringLiteral("backup/") + copies.first()),
                     QStringList{QStringLiteral("ELEICAO-ATUAL")});
        }
    }

    void switchesWorkOnlyOnTheConfiguredFile_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("named");
        for (const char* option : {"-clear", "-db-backup"}) {
            const QString name = QLatin1String(option);
            // Each row gives the settings and a fragment the error must quote: a server database,
            // or a SQLite file other than database.sqlite.
            QTest::newRow(qPrintable(name + QStringLiteral(", MariaDB server")))
                << name << QStringLiteral("mariadb")
                << QStringLiteral("o banco \"eleicao\" do servidor MariaDB 127.0.0.1");
            QTest::newRow(qPrintable(name + QStringLiteral(", another file")))
                << name << QStringLiteral("outro.sqlite") << QStringLiteral("outro.sqlite");
        }
    }

    // The switches replace the file "database.sqlite": where the settings name another
    // database, the election would not be reached, and nothing is asked or changed.
    void switchesWorkOnlyOnTheConfiguredFile() {
        QFETCH(QString, option);
        QFETCH(QString, configured);
        QFETCH(QString, named);
        TempInstallation install;
        DialogRecorder dialogs;
        ModalRecorder windows;
        TemplateData();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        const QByteArray current = ReadAll(kDatabase);
        if (configured == QLatin1String("mariadb")) {
            TestDatabase::WriteConfig(QStringLiteral("127.0.0.1"), QStringLiteral("eleicao"),
                                      QStringLiteral("mesa"), QStringLiteral("s"),
                                      DbProtocol::MariaDB, QStringLiteral("3306"),
                                      QStringLiteral("libmariadb.so.3"));
        } else {
            // The other file holds the same election, yet it is not database.sqlite, so the switch
            // would not reach it.
            QVERIFY(QFile::copy(kDatabase, configured));
            WriteSettings(configured);
        }
        LoopProbe probe;

        QuorvixEntry::Run(Arguments({option}), install.Path(), probe.Loop());

        // The password window never appears: the settings are checked before anything is asked.
        QVERIFY(windows.Shown().isEmpty());
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        // The settings file by its whole path.
        QVERIFY2(errors.first().startsWith(QStringLiteral("As configurações de conexão (") +
                                           QDir::toNativeSeparators(install.FilePath(
                                               QStringLiteral("config/Tolvek.config"))) +
                                           QStringLiteral(") indicam ")),
                 qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(named), qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral(", mas ") + option +
                                        QStringLiteral(" só trabalha com o arquivo "
                                                       "database.sqlite desta pasta: a eleição "
                                                       "não seria alcançada.\r\rNada foi "
                                                       "alterado.")));
        QCOMPARE(ReadAll(kDatabase), current);
        // A backup folder may exist, but no copy may be in it.
        QVERIFY(!QFile::exists(QStringLiteral("backup")) ||
                QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    void withoutAScreenTheSwitchesRefuseInOneLine_data() {
        QTest::addColumn<QString>("option");
        // Each switch runs under the offscreen and minimal platforms and with no display at all.
        QTest::addColumn<QString>("platform"); // empty: no QT_QPA_PLATFORM, and no display
        for (const char* option : {"-clear", "-db-backup"}) {
            const QString name = QLatin1String(option);
            QTest::newRow(qPrintable(name + QStringLiteral(", offscreen")))
                << name << QStringLiteral("offscreen");
            QTest::newRow(qPrintable(name + QStringLiteral(", minimal")))
                << name << QStringLiteral("minimal");
            QTest::newRow(qPrintable(name + QStringLiteral(", no display"))) << name << QString();
        }
    }

    // The real program, where no one can see the administrator's window: one line on the
    // standard error, a non-zero exit, and the database, its folder and its log untouched.
    void withoutAScreenTheSwitchesRefuseInOneLine() {
        QFETCH(QString, option);
        QFETCH(QString, platform);
        TempInstallation install;
        TemplateData();
        WriteSettings();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        const QByteArray current = ReadAll(kDatabase);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every display variable is removed, so the only platform the program sees is the one the
        // row sets.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // Beside its template the program takes its own folder for the working folder: this one.
        const QString copy = install.FilePath(QStringLiteral("quorvix"));
        // The real binary comes from a build definition and is copied into the installation; the
        // copy's folder is also where it starts.
        QVERIFY(QFile::copy(QStringLiteral(QUORVIX_PROGRAM), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner));
        // A listing of the folder before the run; the same listing after it shows that no
        // database, backup or log entry was added.
        const QStringList before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(install.Path());
        program.start(copy, {option});
        QVERIFY(program.waitForFinished(60000));

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Exit code 2, apart from the 1 of failures the entry reports in dialogs.
        QCOMPARE(program.exitCode(), 2);
        // Exactly one line on standard error: the program name, the switch and the reason.
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
                 QStringLiteral("quorvix ") + option +
                     QStringLiteral(": nada foi alterado, pois sem tela gráfica não há como "
                                    "pedir a senha do administrador.\n"));
        QVERIFY(program.readAllStandardOutput().isEmpty());
        QCOMPARE(ReadAll(kDatabase), current);
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void switchesStartTheNamedProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("received");
        // "-remove" and "-tools" each start their own program with the switch alone; arguments
        // after it are dropped.
        QTest::newRow("remove") << QStringList{QStringLiteral("-remove")}
                                << QStringLiteral("sarvolt") << QStringLiteral("[-remove]");
        QTest::newRow("tools") << QStringList{QStringLiteral("-tools")}
                               << QStringLiteral("trelvane") << QStringLiteral("[-tools]");
        QTest::newRow("tools, further arguments ignored")
            << QStringList{QStringLiteral("-tools"), QStringLiteral("-clear")}
            << QStringLiteral("trelvane") << QStringLiteral("[-tools]");
    }

    void switchesStartTheNamedProgram() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, program);
        QFETCH(QString, received);
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        QTemporaryDir searchPath;
        const QString marker = install.FilePath(QStringLiteral("iniciado.txt"));
        // The script goes into a temporary folder that is put first on PATH, so its name is found
        // before any other program of that name.
        WriteFakeProgram(searchPath.path(), program, marker);
        const QByteArray oldPath = qgetenv("PATH");
        // The colon is the POSIX separator between PATH entries.
        qputenv("PATH", QFile::encodeName(searchPath.path()) + ':' + oldPath);
        LoopProbe probe;

        const int code = QuorvixEntry::Run(Arguments(arguments), install.Path(), probe.Loop());
        // PATH is restored right after Run, before any check can return early.
        qputenv("PATH", oldPath);

        QCOMPARE(code, 0);
        QCOMPARE(probe.runs, 0);
        QVERIFY(dialogs.Texts().isEmpty());
        // The started program may still be running when Run returns, so the test waits up to 20
        // seconds for the marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
        // One bracketed argument, then the folder the program was started in: the installation's
        // canonical path.
        QCOMPARE(QString::fromUtf8(ReadAll(marker)), received + QLatin1Char('\n') +
                                                         QDir(install.Path()).canonicalPath() +
                                                         QLatin1Char('\n'));
        // Starting another program neither creates nor needs the database.
        QVERIFY(!QFile::exists(kDatabase));
    }

    void switchWithMissingProgramIsReported() {
        TempInstallation install;
        DialogRecorder dialogs;
        QTemporaryDir emptySearchPath;
        const QByteArray oldPath = qgetenv("PATH");
        // A PATH holding only an empty folder, so the named program cannot be found.
        qputenv("PATH", QFile::encodeName(emptySearchPath.path()));
        LoopProbe probe;

        const int code =
            QuorvixEntry::Run(Arguments({QStringLiteral("-remove")}), install.Path(), probe.Loop());
        qputenv("PATH", oldPath);

        QCOMPARE(code, 0);
        QCOMPARE(probe.runs, 0);
        // Not found still returns 0 without the login; the plain dialog and one log line tagged "[
        // ExecuteProgram ]" report it.
        QCOMPARE(dialogs.Texts(DialogKind::Plain),
                 QStringList{QStringLiteral("Comando não pode ser executado")});
        QCOMPARE(LogLines().size(), 1);
        QVERIFY(LogLines().first().contains(QStringLiteral("[ ExecuteProgram ]")));
    }

    // The installation's own copy wins over Qt's; either gives Portuguese button texts.
    void toolkitTextsInPortuguese() {
        QTemporaryDir programFolder;
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const QString shipped = QDir(qtFolder).filePath(QStringLiteral("qtbase_pt_BR.qm"));
        // The test needs Qt's own Portuguese file to copy and fall back to; without it, it skips.
        if (!QFile::exists(shipped))
            QSKIP("Qt's Portuguese translation is not installed on this machine");
        QVERIFY(QDir(programFolder.path()).mkdir(QStringLiteral("translate")));
        const QString own = programFolder.filePath(QStringLiteral("translate/qtbase_pt_BR.qm"));
        QVERIFY(QFile::copy(shipped, own));

        // Load returns the file it loaded; the copy under "translate" in the program folder comes
        // before Qt's.
        QCOMPARE(ToolkitTranslation::Load(programFolder.path()), own);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        // With the own copy gone, Load falls back to Qt's file, and the button texts stay
        // Portuguese.
        QVERIFY(QFile::remove(own));
        QCOMPARE(ToolkitTranslation::Load(programFolder.path()), shipped);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
    }

    // The build ships the translation in the installation folder, where the entry finds it.
    void installationCarriesTheTranslation() {
        // The build's installation folder must carry the translation under "translate".
        const QString installed =
            QDir(TempInstallation::AppDir()).filePath(QStringLiteral("translate/qtbase_pt_BR.qm"));
        if (!QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                               .filePath(QStringLiteral("qtbase_pt_BR.qm"))))
            QSKIP("Qt's Portuguese translation is not installed on this machine");
        QVERIFY(QFile::exists(installed));
        TempInstallation install;
        DialogRecorder dialogs;
        LoopProbe probe;
        // Run with that folder as the program folder loads the translation; its code is not
        // checked, only the translated button text.
        QuorvixEntry::Run(Arguments({}), TempInstallation::AppDir(), probe.Loop());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
    }
};

// QTEST_MAIN supplies main and the application object the widgets need, and runs every slot of
// TestEntry.
QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
