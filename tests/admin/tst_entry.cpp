#include "admin/QuorvixEntry.h"
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/ToolkitTranslation.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/FileMode.h"
#include "tests/support/PageLayout.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kDatabase = QStringLiteral("database.sqlite");
const QString kTemplate = QStringLiteral("void.sqlite");
const QString kBackupDone = QStringLiteral("Backup feito na pasta \\backup.");
const QByteArray kCurrentData = "BANCO-DA-ELEICAO-ATUAL" + QByteArray(64 * 1024, 'v');

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The shipped template when the build made one, else a stand-in: the entry only copies it.
QByteArray TemplateData() {
    if (!QFile::exists(kTemplate))
        WriteAll(kTemplate, "MODELO-VAZIO");
    return ReadAll(kTemplate);
}

// The first column of every row of `sql` on the SQLite file, on a connection of its own; runs
// statements that return no rows as well.
QStringList OnFile(const QString& path, const QString& sql) {
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("f"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY=0;QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        while (query.next())
            values << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("f"));
    return values;
}

// An election database in the working folder: the template with one voter named `marker`, and
// a row large enough that a small disk limit stops any copy of it.
void WriteElection(const QString& marker) {
    QFile::remove(kDatabase);
    QVERIFY(QFile::copy(kTemplate, kDatabase));
    QFile::setPermissions(kDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    OnFile(kDatabase, QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                                     "values ('1A', '") +
                          marker + QStringLiteral("', '1', '0', 'NAO')"));
    OnFile(kDatabase, QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                     "('2024-10-06 10:00:00', '1', hex(zeroblob(32768)), '')"));
}

QStringList Voters(const QString& path) {
    return OnFile(path, QStringLiteral("select NOME from eleitores order by ID"));
}

// Another process writing the database in a loop, as a busy booth does.
class BoothWriter {
public:
    explicit BoothWriter(const QString& database) {
        process_.setProgram(QStringLiteral(QUORVIX_DATABASE_WRITER));
        process_.setArguments({database});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~BoothWriter() {
        process_.kill();
        process_.waitForFinished();
    }
    BoothWriter(const BoothWriter&) = delete;
    BoothWriter& operator=(const BoothWriter&) = delete;
    bool WaitUntilWriting() {
        return process_.waitForReadyRead(60000) && process_.readLine() == "pronto\n";
    }
    bool IsWriting() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

QStringList Arguments(const QStringList& rest) {
    return QStringList{QStringLiteral("quorvix")} + rest;
}

QStringList LogLines() {
    return QString::fromUtf8(ReadAll(TFilesLogsUtils::LogFileName()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Stands in for the message loop: notes the main window and the database at that moment.
struct LoopProbe {
    int runs = 0;
    QString windowClass;
    QString windowTitle;
    QByteArray databaseAtStart;
    bool databaseExisted = false;

    QuorvixEntry::MessageLoop Loop() {
        return [this](QWidget& window) {
            ++runs;
            windowClass = QString::fromLatin1(window.metaObject()->className());
            windowTitle = window.windowTitle();
            databaseExisted = QFile::exists(kDatabase);
            databaseAtStart = ReadAll(kDatabase);
            return 0;
        };
    }
};

// A program that writes its arguments, one "[argument]" a line, and its working folder.
void WriteFakeProgram(const QString& folder, const QString& name, const QString& marker) {
    const QString path = QDir(folder).filePath(name);
    WriteAll(path, "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd; } > '" +
                       QFile::encodeName(marker) + ".tmp'\nmv '" + QFile::encodeName(marker) +
                       ".tmp' '" + QFile::encodeName(marker) + "'\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// Files larger than `bytes` cannot be written while this lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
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

class TestEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::SetNowForTests({}); }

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
        WriteAll(kDatabase, kCurrentData);
        LoopProbe probe;

        QCOMPARE(QuorvixEntry::Run(Arguments(arguments), install.Path(), probe.Loop()), 0);

        QCOMPARE(probe.runs, 1);
        QCOMPARE(probe.windowClass, QStringLiteral("TFormLogin"));
        QCOMPARE(probe.windowTitle, QStringLiteral("Login do Sistema"));
        QCOMPARE(ReadAll(kDatabase), kCurrentData);
        QVERIFY(dialogs.Texts().isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("backup")));
        QCOMPARE(QDir().entryList(QDir::Files).size(), 2);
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
        QCOMPARE(probe.databaseAtStart, empty);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The first data access reports a missing database; the entry says nothing.
    void normalStartWithoutTemplateIsSilent() {
        TempInstallation install;
        DialogRecorder dialogs;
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

    void clearResetsThenStartsNormally() {
        TempInstallation install;
        DialogRecorder dialogs;
        const QByteArray empty = TemplateData();
        WriteAll(kDatabase, kCurrentData);
        WriteAll(kDatabase + QStringLiteral("-journal"), "JOURNAL-DO-BANCO-ANTIGO");
        LoopProbe probe;

        QCOMPARE(
            QuorvixEntry::Run(Arguments({QStringLiteral("-clear")}), install.Path(), probe.Loop()),
            0);

        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 QStringList{QStringLiteral("Limpeza feita.")});
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(probe.runs, 1);
        QCOMPARE(probe.databaseAtStart, empty);
        QCOMPARE(ReadAll(kDatabase), empty);
        QVERIFY(!QFile::exists(kDatabase + QStringLiteral("-journal")));
        QCOMPARE(QDir().entryList(QDir::Files), (QStringList{kDatabase, kTemplate}));
    }

    // Without a template nothing can replace the database: it stays, and the user is told.
    void clearWithoutTemplateKeepsDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        QFile::remove(kTemplate);
        WriteAll(kDatabase, kCurrentData);
        LoopProbe probe;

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
        QTemporaryDir programFolder;
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 10, 6), QTime(17, 4, 59)); });
        const QByteArray empty = TemplateData();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        QFile::setPermissions(kDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const mode_t previousUmask = ::umask(022);
        LoopProbe probe;

        const int code = QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}),
                                           programFolder.path(), probe.Loop());
        ::umask(previousUmask);

        QCOMPARE(code, 0);
        QCOMPARE(probe.runs, 0);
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
        QCOMPARE(ReadAll(kDatabase), empty);
        QCOMPARE(FileMode(kDatabase), 0600);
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
        }
        QVERIFY(!PageLayout::OutOfKeyOrder(kDatabase).isEmpty());
        const QStringList votes = OnFile(kDatabase, QStringLiteral("select RA from votacao"));

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);

        QCOMPARE(dialogs.Texts(), QStringList{kBackupDone});
        const QString copy = QStringLiteral("backup/auto-061020241704-database.sqlite");
        QCOMPARE(OnFile(copy, QStringLiteral("select RA from votacao")), votes);
        QCOMPARE(PageLayout::OutOfKeyOrder(copy), QStringList());
    }

    void dbBackupWithoutDatabaseCreatesIt() {
        TempInstallation install;
        DialogRecorder dialogs;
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
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
        TemplateData();
        WriteElection(QStringLiteral("PRIMEIRA-ELEICAO"));
        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);
        WriteElection(QStringLiteral("TESTES-DEPOIS"));
        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 0);

        QCOMPARE(dialogs.Texts(), (QStringList{kBackupDone, kBackupDone}));
        const QDir backup(QStringLiteral("backup"));
        QCOMPARE(backup.entryList(QDir::Files),
                 (QStringList{QStringLiteral("auto-020120240304-2-database.sqlite"),
                              QStringLiteral("auto-020120240304-database.sqlite")}));
        QCOMPARE(Voters(backup.filePath(QStringLiteral("auto-020120240304-database.sqlite"))),
                 QStringList{QStringLiteral("PRIMEIRA-ELEICAO")});
        QCOMPARE(Voters(backup.filePath(QStringLiteral("auto-020120240304-2-database.sqlite"))),
                 QStringList{QStringLiteral("TESTES-DEPOIS")});
    }

    // A copy that cannot be written (here: a full disk) must not cost the election's database.
    void dbBackupCopyFailureKeepsDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        WriteElection(QStringLiteral("ELEICAO-ATUAL"));
        const QByteArray current = ReadAll(kDatabase);

        int code = 0;
        {
            FileSizeLimit disk(16 * 1024);
            code = QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path());
        }

        QCOMPARE(code, 1);
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("Não foi possível copiar o banco de dados para a pasta "
                                    "\\backup (")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("). O banco de dados não foi apagado.")));
        QCOMPARE(LogLines().size(), 1);
        QVERIFY(QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    // A database that does not read back as sound is not copied, and not replaced.
    void dbBackupKeepsADamagedDatabase() {
        TempInstallation install;
        DialogRecorder dialogs;
        TemplateData();
        WriteAll(kDatabase, kCurrentData);

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 1);

        QCOMPARE(ReadAll(kDatabase), kCurrentData);
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("não é um banco de dados SQLite")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("O banco de dados não foi apagado.")));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QVERIFY(QDir(QStringLiteral("backup")).entryList(QDir::Files).isEmpty());
    }

    // A booth in another process writes all the time: every copy is one committed state of the
    // database, sound and whole, before the database is replaced.
    void dbBackupWhileABoothWrites() {
        TempInstallation install;
        DialogRecorder dialogs;
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(17, 42)); });
        TemplateData();
        constexpr int kRuns = 6;
        for (int run = 0; run < kRuns; ++run) {
            WriteElection(QStringLiteral("ELEICAO-%1").arg(run));
            BoothWriter booth(install.FilePath(kDatabase));
            QVERIFY(booth.WaitUntilWriting());
            QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()),
                     0);
            QVERIFY(booth.IsWriting());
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
            QCOMPARE(OnFile(copy, QStringLiteral("select COD from sistema")),
                     QStringList{letters.first() + QLatin1Char(':') + count.first()});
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
        WriteAll(QStringLiteral("backup"), "um arquivo onde deveria estar a pasta");

        QCOMPARE(QuorvixEntry::Run(Arguments({QStringLiteral("-db-backup")}), install.Path()), 1);

        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{QStringLiteral("Algo deu errado!")});
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(ReadAll(kDatabase), current);
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral("backup")));
    }

    void switchesStartTheNamedProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("received");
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
        WriteFakeProgram(searchPath.path(), program, marker);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(searchPath.path()) + ':' + oldPath);
        LoopProbe probe;

        const int code = QuorvixEntry::Run(Arguments(arguments), install.Path(), probe.Loop());
        qputenv("PATH", oldPath);

        QCOMPARE(code, 0);
        QCOMPARE(probe.runs, 0);
        QVERIFY(dialogs.Texts().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
        QCOMPARE(QString::fromUtf8(ReadAll(marker)), received + QLatin1Char('\n') +
                                                         QDir(install.Path()).canonicalPath() +
                                                         QLatin1Char('\n'));
        QVERIFY(!QFile::exists(kDatabase));
    }

    void switchWithMissingProgramIsReported() {
        TempInstallation install;
        DialogRecorder dialogs;
        QTemporaryDir emptySearchPath;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptySearchPath.path()));
        LoopProbe probe;

        const int code =
            QuorvixEntry::Run(Arguments({QStringLiteral("-remove")}), install.Path(), probe.Loop());
        qputenv("PATH", oldPath);

        QCOMPARE(code, 0);
        QCOMPARE(probe.runs, 0);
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
        if (!QFile::exists(shipped))
            QSKIP("Qt's Portuguese translation is not installed on this machine");
        QVERIFY(QDir(programFolder.path()).mkdir(QStringLiteral("translate")));
        const QString own = programFolder.filePath(QStringLiteral("translate/qtbase_pt_BR.qm"));
        QVERIFY(QFile::copy(shipped, own));

        QCOMPARE(ToolkitTranslation::Load(programFolder.path()), own);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        QVERIFY(QFile::remove(own));
        QCOMPARE(ToolkitTranslation::Load(programFolder.path()), shipped);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
    }

    // The build ships the translation in the installation folder, where the entry finds it.
    void installationCarriesTheTranslation() {
        const QString installed =
            QDir(TempInstallation::AppDir()).filePath(QStringLiteral("translate/qtbase_pt_BR.qm"));
        if (!QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                               .filePath(QStringLiteral("qtbase_pt_BR.qm"))))
            QSKIP("Qt's Portuguese translation is not installed on this machine");
        QVERIFY(QFile::exists(installed));
        TempInstallation install;
        DialogRecorder dialogs;
        LoopProbe probe;
        QuorvixEntry::Run(Arguments({}), TempInstallation::AppDir(), probe.Loop());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
