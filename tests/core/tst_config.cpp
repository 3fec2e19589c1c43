/*
 * Qt tests for the configuration layer. They cover how the configuration file is named and located
 * from the application title, and how TFilesReadXml's chained builder writes it and ReadElement
 * reads its elements back. They also cover how SecretProtection seals the stored password and the
 * error text each step raises. Most cases build a fresh TempInstallation so each writes into its
 * own folder, while the key-file cases rely on the QStandardPaths test mode set in initTestCase.
 * Each data-driven case pairs a _data slot with the slot of the same name that fetches its
 * columns.
 */
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "core/platform/SecretProtection.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Writes raw bytes so a test can plant malformed or hand-made files. A failed open is reported
// through QVERIFY, which returns from this helper only.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Opens and parses the file anew on each call and returns the text of one element of the
// Connection section.
QString Read(const QString& path, const QString& key) {
    return TFilesReadXml::New(path)->ReadElement(QStringLiteral("Connection"), key).GetElement();
}

// The configuration a settings dialog writes for SQLite, with a protected password.
void SaveSettings(const QString& host, const QString& database, const QString& password) {
    // The folder has to exist first: Save into a missing folder throws, as saveFailsWithoutFolder
    // checks.
    TFilesDFUtils::New()->EnsureConfigFolder();
    // New() with no path saves to TFilesDFUtils::ConfigFilePath(), which the tests read back. Only
    // the password passes through Protect; every other value is stored as given.
    TFilesReadXml::New()
        ->CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), host)
        .AddElement(QStringLiteral("DataBase"), database)
        .AddElement(QStringLiteral("User"), QString())
        .AddElement(QStringLiteral("Password"), SecretProtection::Protect(password))
        .AddElement(QStringLiteral("Protocol"), QStringLiteral("sqlite-3"))
        .AddElement(QStringLiteral("Port"), QStringLiteral("0"))
        .AddElement(QStringLiteral("LibPath"), QStringLiteral("sqlite3_64.dll"))
        .Save();
}

} // namespace

// Each private slot is a case QtTest runs in declaration order. A slot ending in _data supplies
// rows to the slot of the same name without that suffix.
class TestConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode sends QStandardPaths to a separate test location, so the key file Protect
        // creates stays out of the user's real configuration folder.
        QStandardPaths::setTestModeEnabled(true);
        // Set once before any case, because the expected file names below, the configuration file
        // and the log, are built from this title.
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void pathsFollowTheApplicationName() {
        TempInstallation install;
        const auto paths = TFilesDFUtils::New();
        // The file name is the title with ".config" appended, and its folder is "config" inside
        // the temporary installation.
        QCOMPARE(paths->GetExeNameConfig(), QStringLiteral("Tolvek.config"));
        // cleanPath on both sides compares the folders regardless of the trailing slash that
        // GetPathConfig keeps.
        QCOMPARE(QDir::cleanPath(paths->GetPathConfig()),
                 QDir::cleanPath(install.FilePath(QStringLiteral("config"))));
        // Callers depend on this trailing slash: ConfigFilePath is checked to be folder plus file
        // name joined with no separator added.
        QVERIFY(paths->GetPathConfig().endsWith(QLatin1Char('/')));
        QCOMPARE(TFilesDFUtils::ConfigFilePath(),
                 paths->GetPathConfig() + QStringLiteral("Tolvek.config"));
    }

    void roundTripWithProtectedPassword() {
        TempInstallation install;
        SaveSettings(QStringLiteral("servidor"), QStringLiteral("database.sqlite"),
                     QStringLiteral("s3gr3d0"));
        const QString file = TFilesDFUtils::ConfigFilePath();
        QCOMPARE(Read(file, QStringLiteral("DataBase")), QStringLiteral("database.sqlite"));
        QCOMPARE(Read(file, QStringLiteral("Protocol")), QStringLiteral("sqlite-3"));
        QCOMPARE(Read(file, QStringLiteral("Port")), QStringLiteral("0"));
        QCOMPARE(Read(file, QStringLiteral("LibPath")), QStringLiteral("sqlite3_64.dll"));

        // Every other element reads back unchanged, while the password must differ on disk and
        // still be restored exactly by Unprotect.
        const QString stored = Read(file, QStringLiteral("Password"));
        QVERIFY(stored != QStringLiteral("s3gr3d0"));
        QCOMPARE(SecretProtection::Unprotect(stored), QStringLiteral("s3gr3d0"));
    }

    void passwordNotInTheFileInTheClear() {
        TempInstallation install;
        SaveSettings(QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("s3gr3d0"));
        QFile file(TFilesDFUtils::ConfigFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Save begins with a UTF-8 XML declaration. The raw bytes are then searched so the
        // password cannot appear as plain text anywhere in the file.
        QVERIFY(content.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(!content.contains("s3gr3d0"));
    }

    // Values Protect never produced must come back from Unprotect unchanged, so a password typed
    // into the file by hand still works. This includes text that is valid base64 but not sealed.
    void plainPasswordIsTakenAsWritten_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain word") << QStringLiteral("segredo");
        QTest::newRow("valid base64, not sealed")
            << QStringLiteral("c2VncmVkbzEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nzg5MA==");
        QTest::newRow("with spaces") << QStringLiteral("a b c");
    }

    void plainPasswordIsTakenAsWritten() {
        QFETCH(QString, stored);
        QCOMPARE(SecretProtection::Unprotect(stored), stored);
    }

    void keyFileOnlyForItsOwner() {
        // Protect creates the key file when it is missing. The mask keeps only the group and other
        // read/write bits, which must all be clear; owner bits are not checked.
        SecretProtection::Protect(QStringLiteral("x"));
        const QString key =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/quorvix/secret.key");
        QVERIFY(QFile::exists(key));
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void readElementErrors_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("loggedReason");
        QTest::newRow("not well-formed")
            << QByteArray("<ConnectionString><Connection>") << QStringLiteral("Host")
            << QStringLiteral("(linha 1, coluna 30)");
        // Well-formed, but the Connection section is absent, and the reason names it.
        QTest::newRow("section missing")
            << QByteArray("<ConnectionString><Outro><Host>h</Host></Outro></ConnectionString>")
            << QStringLiteral("Host") << QStringLiteral("Seção não encontrada: Connection");
        // Refused before the document is built: parsing them took minutes.
        const QByteArray head = "<?xml version=\"1.0\"?><ConnectionString><Connection>";
        const QByteArray tail = "<Host>h</Host></Connection></ConnectionString>";
        // Seven bytes per level times 200000 is about 1.4 MB, so the 65536-byte size limit rejects
        // it before depth is ever counted.
        QTest::newRow("nested 200000 deep")
            << head + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) +
                   tail
            << QStringLiteral("Host") << QStringLiteral("maior que 65536 bytes");
        // Forty levels add only 280 bytes, far below the size limit, so here it is the 16-level
        // depth limit that rejects the file.
        QTest::newRow("nested 40 deep, small")
            << head + QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40) + tail
            << QStringLiteral("Host") << QStringLiteral("mais de 16 níveis");
        // The structure is valid, but 65536 blanks plus 51 bytes of head and 46 of tail make 65633
        // bytes, so size alone rejects it.
        QTest::newRow("64 KB of blanks")
            << head + QByteArray(64 * 1024, ' ') + tail << QStringLiteral("Host")
            << QStringLiteral("maior que 65536 bytes");
    }

    void readElementErrors() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, loggedReason);
        TempInstallation install;
        const QString path = install.FilePath(QStringLiteral("c.config"));
        WriteFile(path, content);
        // Every row must throw; reaching QFAIL means the file was accepted.
        try {
            Read(path, key);
            QFAIL("ReadElement accepted a broken file");
        } catch (const QuorvixError& error) {
            // The user reads the cause and the whole path of the file, not only the log.
            QVERIFY2(error.Text().startsWith(
                         QStringLiteral("Não foi possível ler um ou mais elementos de ") +
                         QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                         QStringLiteral(": ")),
                     qPrintable(error.Text()));
            // The row's reason must reach the user's message as well as the log.
            QVERIFY2(error.Text().contains(loggedReason), qPrintable(error.Text()));
        }
        // ReadElement also writes to a log in the installation folder. Its entry names the method
        // and carries the same reason.
        QFile log(install.FilePath(QStringLiteral("Tolvek.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(log.readAll());
        QVERIFY(line.contains(QStringLiteral(" ] [ ReadElement ] [ -> ")));
        QVERIFY2(line.contains(loggedReason), qPrintable(line));
    }

    // What the settings dialog writes for a server without password, or without a library,
    // is read back: an empty optional element is empty text.
    void emptyOptionalElementsReadAsEmpty() {
        TempInstallation install;
        // Neither password nor libPath is set, so Write stores those elements empty. Reading them
        // must give empty text, not an error.
        DatabaseSettings written;
        written.host = QStringLiteral("servidor");
        written.database = QStringLiteral("eleicao");
        written.user = QStringLiteral("mesa");
        written.protocol = DbProtocol::MariaDB;
        written.port = 3306;
        DatabaseConfig::Write(written);
        const QString path = DatabaseConfig::FilePath();
        QCOMPARE(Read(path, QStringLiteral("Password")), QString());
        QCOMPARE(Read(path, QStringLiteral("LibPath")), QString());
        // The MariaDB read must accept the empty optional elements and return the other fields as
        // written.
        const DatabaseSettings read = DatabaseConfig::ReadMariaDBNow(path);
        QCOMPARE(read.host, written.host);
        QCOMPARE(read.database, written.database);
        QCOMPARE(read.user, written.user);
        QCOMPARE(read.password, QString());
        QCOMPARE(read.libPath, QString());
        QCOMPARE(read.port, 3306);
        // The self-closing form a hand-edited file may hold too.
        WriteFile(path, "<ConnectionString><Connection><DataBase>database.sqlite</DataBase>"
                        "<Protocol>sqlite-3</Protocol><LibPath/></Connection></ConnectionString>");
        // This file has no Host, User or Port element and a self-closing LibPath, yet the SQLite
        // read still returns the database and an empty library path.
        const DatabaseSettings sqlite = DatabaseConfig::ReadSQLiteNow(path);
        QCOMPARE(sqlite.database, QStringLiteral("database.sqlite"));
        QCOMPARE(sqlite.libPath, QString());
    }

    void requiredElementEmpty_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("named");
        // Each row leaves one required element empty, and named holds the tag and label the error
        // must quote. In the SQLite rows Host and User are empty too, yet the error names
        // DataBase. A name of three blanks counts as empty.
        QTest::newRow("sqlite, no database name") << DbProtocol::SQLite << ""
                                                  << ""
                                                  << ""
                                                  << "<DataBase> (\"Nome do banco\")";
        QTest::newRow("sqlite, blanks for a name") << DbProtocol::SQLite << ""
                                                   << "   "
                                                   << ""
                                                   << "<DataBase> (\"Nome do banco\")";
        QTest::newRow("mariadb, no host") << DbProtocol::MariaDB << ""
                                          << "eleicao"
                                          << "mesa"
                                          << "<Host> (\"Host\")";
        QTest::newRow("mariadb, no database name") << DbProtocol::MariaDB << "servidor"
                                                   << ""
                                                   << "mesa"
                                                   << "<DataBase> (\"Nome do banco\")";
        QTest::newRow("mariadb, no user") << DbProtocol::MariaDB << "servidor"
                                          << "eleicao"
                                          << ""
                                          << "<User> (\"Usuário\")";
    }

    // A required element left empty names itself and the file, whole.
    void requiredElementEmpty() {
        QFETCH(QString, protocol);
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, named);
        TempInstallation install;
        DatabaseSettings written;
        written.host = host;
        written.database = database;
        written.user = user;
        written.protocol = protocol;
        // Write accepts the empty values; the refusal comes only when the file is read.
        DatabaseConfig::Write(written);
        try {
            DatabaseConfig::ReadConfigured(DatabaseConfig::FilePath());
            QFAIL("an empty required element was accepted");
        } catch (const QuorvixError& error) {
            // The expected path is the configuration file under the current directory, made
            // absolute with native separators, so the whole message is compared exactly.
            QCOMPARE(error.Text(), QStringLiteral("Não foi possível ler um ou mais elementos de ") +
                                       QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                                           QStringLiteral("config/Tolvek.config"))) +
                                       QStringLiteral(": o elemento ") + named +
                                       QStringLiteral(" está vazio"));
        }
    }

    // A file written by hand with some indentation and comments is still read.
    void readElementTakesAnOrdinarySettingsFile() {
        TempInstallation install;
        const QString path = install.FilePath(QStringLiteral("c.config"));
        // The comment, indentation and 61440 trailing blanks keep the file under the 65536-byte
        // limit and three levels deep. An ordinary padded file is therefore not mistaken for the
        // oversized ones above.
        WriteFile(path, "<?xml version=\"1.0\"?>\n<!-- escola -->\n<ConnectionString>\n"
                        "  <Connection>\n    <Host>servidor</Host>\n  </Connection>\n"
                        "</ConnectionString>\n" +
                            QByteArray(60 * 1024, ' '));
        QCOMPARE(Read(path, QStringLiteral("Host")), QStringLiteral("servidor"));
    }

    // Programs starting together on a new machine make the key at the same moment: every one
    // gets it whole, and all of them the same key.
    void keyMadeByManyAtOnce() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // HOME points at an empty temporary folder so no key exists yet and the threads race to
        // create it. With test mode on, the key lands under .qttest/config there.
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        constexpr int Programs = 16;
        // Results go into per-index slots, so each thread writes only its own element and no lock
        // is needed; all checks run on the main thread after join.
        std::vector<QString> sealed(Programs);
        std::vector<QString> errors(Programs);
        std::vector<std::thread> programs;
        // Each thread counts itself in and then spins until all 16 have, so the Protect calls
        // begin as close together as possible.
        std::atomic<int> ready{0};
        for (int index = 0; index < Programs; ++index) {
            programs.emplace_back([index, &sealed, &errors, &ready] {
                // All start at once, as closely as threads can.
                ready.fetch_add(1);
                while (ready.load() < Programs)
                    std::this_thread::yield();
                try {
                    sealed[index] = SecretProtection::Protect(QString::number(index));
                } catch (const QuorvixError& error) {
                    // Errors are stored rather than checked inside the thread and are examined
                    // after join.
                    errors[index] = error.Text();
                }
            });
        }
        for (std::thread& program : programs)
            program.join();
        // Unprotect runs while HOME still points at the temporary folder, so every value must open
        // with the one key left there. A value sealed with a key that was later replaced would not
        // open.
        QStringList opened;
        for (int index = 0; index < Programs; ++index)
            opened << SecretProtection::Unprotect(sealed[index]);
        // Only secret.key may remain; any other file, hidden ones included, would be left over
        // from making the key.
        const QStringList leftOver = QDir(home.path() + QStringLiteral("/.qttest/config/quorvix"))
                                         .entryList(QDir::Files | QDir::Hidden);
        // HOME is restored before any check, because a failing check returns at once and would
        // otherwise leave it pointing at the temporary folder.
        qputenv("HOME", ownHome);
        for (const QString& error : errors)
            QVERIFY2(error.isEmpty(), qPrintable(error));
        for (int index = 0; index < Programs; ++index)
            QCOMPARE(opened[index], QString::number(index));
        QCOMPARE(leftOver, QStringList{QStringLiteral("secret.key")});
    }

    // A key others may read protects nothing: it is refused, with what to do about it.
    void keyFileReadableByOthersIsRefused() {
        // Sealed while the key is still private, so Unprotect can be tried on it after the
        // permissions change.
        const QString secret = SecretProtection::Protect(QStringLiteral("s3gr3d0"));
        const QString key =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/quorvix/secret.key");
        const QFileDevice::Permissions own = QFile::permissions(key);
        // Makes the key readable by group and others. Protect and Unprotect must then both refuse
        // with the same message, which tells the user to run chmod 600.
        QVERIFY(QFile::setPermissions(key, own | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        QString protectError;
        QString unprotectError;
        try {
            SecretProtection::Protect(QStringLiteral("x"));
        } catch (const QuorvixError& error) {
            protectError = error.Text();
        }
        try {
            SecretProtection::Unprotect(secret);
        } catch (const QuorvixError& error) {
            unprotectError = error.Text();
        }
        // Restored before the checks so a failure cannot leave the key open for later cases. The
        // earlier secret then opens again, showing the key itself was kept.
        QVERIFY(QFile::setPermissions(key, own));
        QVERIFY2(protectError.contains(QStringLiteral("pode ser lida por outros usuários")),
                 qPrintable(protectError));
        QVERIFY(protectError.contains(QStringLiteral("chmod 600")));
        QCOMPARE(unprotectError, protectError);
        QCOMPARE(SecretProtection::Unprotect(secret), QStringLiteral("s3gr3d0"));
    }

    void readElementAbsentKeyAndLastMatch() {
        TempInstallation install;
        const QString path = install.FilePath(QStringLiteral("c.config"));
        WriteFile(path, "<ConnectionString><Connection><Host>a</Host><Host>b</Host>"
                        "</Connection></ConnectionString>");
        // An absent element reads as empty text, not an error. Of the two Host elements, the last
        // one is returned.
        QCOMPARE(Read(path, QStringLiteral("Port")), QString());
        QCOMPARE(Read(path, QStringLiteral("Host")), QStringLiteral("b"));
    }

    void missingFileIsNotFound() {
        TempInstallation install;
        try {
            // New throws on a missing file straight away, before any element is read.
            TFilesReadXml::New(install.FilePath(QStringLiteral("nada.config")));
            QFAIL("a missing file was accepted");
        } catch (const QuorvixError& error) {
            QCOMPARE(error.Text(), QStringLiteral("Arquivo não encontrado"));
        }
    }

    void saveFailsWithoutFolder() {
        TempInstallation install;
        try {
            // The fresh installation has no config folder and EnsureConfigFolder is not called, so
            // Save must throw.
            TFilesReadXml::New()
                ->CreateDocument(QStringLiteral("ConnectionString"))
                .AddSection(QStringLiteral("Connection"))
                .Save();
            QFAIL("saved into a missing folder");
        } catch (const QuorvixError& error) {
            QCOMPARE(error.Text(), QStringLiteral("Não foi possível salvar o registro"));
        }
    }

    void deleteFilesKeepsSubFolders() {
        TempInstallation install;
        QDir dir(install.Path());
        QVERIFY(dir.mkpath(QStringLiteral("alvo/sub")));
        WriteFile(install.FilePath(QStringLiteral("alvo/a.png")), "a");
        WriteFile(install.FilePath(QStringLiteral("alvo/b.png")), "b");
        WriteFile(install.FilePath(QStringLiteral("alvo/sub/c.png")), "c");
        // DeleteFiles reports success after removing the files directly inside the folder, while
        // the subfolder and the file within it stay.
        QVERIFY(TFilesDFUtils::New()->DeleteFiles(install.FilePath(QStringLiteral("alvo/"))));
        QCOMPARE(QDir(install.FilePath(QStringLiteral("alvo"))).entryList(QDir::Files),
                 QStringList());
        QVERIFY(QFile::exists(install.FilePath(QStringLiteral("alvo/sub/c.png"))));
    }
};

// Runs the cases without a GUI application object. The moc include supplies the meta-object for
// the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
