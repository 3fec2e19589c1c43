/*
 * Checks the configuration layer: where the config file lives, how connection settings round-trip
 * through XML with a protected password, how element reads fail and what they log, and deleting
 * the files in a folder. Tests that touch files first create a TempInstallation, so the config
 * path resolves under that installation, as pathsFollowTheApplicationName asserts. initTestCase
 * has to run first, because the expected config and log names come from the application title it
 * sets. SaveSettings and Read are the writer and reader pair that the round-trip tests share.
 */
#include "DialogRecorder.h"
#include "TempInstallation.h"
#include "config/FilesDFUtils.h"
#include "config/FilesReadXml.h"
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "platform/SecretProtection.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

// WriteOnly truncates any existing file. QFile closes when it goes out of scope, so the bytes are
// on disk before the caller reads the path.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Parses the file again on every call and returns the text of `key` inside the Connection section.
// The tests below expect a QuorvixError for broken files and an empty string for an absent key.
QString Read(const QString& path, const QString& key) {
    return TFilesReadXml::New(path)->ReadElement(QStringLiteral("Connection"), key).GetElement();
}

// The configuration a settings dialog writes for SQLite, with a protected password.
void SaveSettings(const QString& host, const QString& database, const QString& password) {
    // The folder must exist before Save; saveFailsWithoutFolder shows that Save throws when it is
    // missing.
    TFilesDFUtils::New()->EnsureConfigFolder();
    // Writes one ConnectionString root holding a single Connection section. The element names
    // match what Read looks up, User is written empty, and only Password passes through Protect.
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

// QtTest runs these private slots in declaration order, after initTestCase.
class TestConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode redirects QStandardPaths locations to test folders, so the key file that
        // keyFileOnlyForItsOwner checks stays out of the user's real config location.
        QStandardPaths::setTestModeEnabled(true);
        // File names follow this title: GetExeNameConfig must be the title plus ".config", and
        // readElementErrors reads a log named after it with ".log".
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void pathsFollowTheApplicationName() {
        TempInstallation install;
        const auto paths = TFilesDFUtils::New();
        QCOMPARE(paths->GetExeNameConfig(), QStringLiteral("Tolvek.config"));
        // Both sides go through cleanPath because GetPathConfig keeps a trailing slash, which the
        // next check requires, while FilePath need not.
        QCOMPARE(QDir::cleanPath(paths->GetPathConfig()),
                 QDir::cleanPath(install.FilePath(QStringLiteral("config"))));
        QVERIFY(paths->GetPathConfig().endsWith(QLatin1Char('/')));
        // ConfigFilePath must equal the folder plus the file name with nothing inserted between
        // them, which relies on that trailing slash.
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

        // The stored value must differ from the plain text, and Unprotect must restore it exactly.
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
        // Checks the raw bytes. The writer must emit a UTF-8 XML declaration first, and the plain
        // password must not appear anywhere in the file.
        QVERIFY(content.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(!content.contains("s3gr3d0"));
    }

    // Values never produced by Protect, which Unprotect must hand back unchanged: a plain word, a
    // string that is valid base64 but was not sealed, and one with spaces.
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

    // Runs without a TempInstallation. After Protect, a key file must exist under
    // GenericConfigLocation, and masking its permissions with every group and other read/write bit
    // must leave nothing set.
    void keyFileOnlyForItsOwner() {
        SecretProtection::Protect(QStringLiteral("x"));
        const QString key =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/quorvix/secret.key");
        QVERIFY(QFile::exists(key));
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // Each row gives file content, the key to read, and the text expected in the log. An empty
    // reason means only the generic log prefix is checked.
    void readElementErrors_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("loggedReason");
        const QByteArray emptyHost = "<?xml version=\"1.0\"?><ConnectionString><Connection>"
                                     "<Host></Host><DataBase>d</DataBase></Connection>"
                                     "</ConnectionString>";
        // An element that is present but empty is an error, whereas an absent element yields an
        // empty string (see readElementAbsentKeyAndLastMatch).
        QTest::newRow("element without text")
            << emptyHost << QStringLiteral("Host")
            << QStringLiteral("Valor do campo não pode ser nulo, apague o arquivo de configuração "
                              "manualmente e reinicie o programa");
        QTest::newRow("not well-formed")
            << QByteArray("<ConnectionString><Connection>") << QStringLiteral("Host") << QString();
        // The key exists, but under another section, so the lookup must be scoped to Connection.
        QTest::newRow("section missing")
            << QByteArray("<ConnectionString><Outro><Host>h</Host></Outro></ConnectionString>")
            << QStringLiteral("Host") << QString();
    }

    void readElementErrors() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, loggedReason);
        TempInstallation install;
        const QString path = install.FilePath(QStringLiteral("c.config"));
        WriteFile(path, content);
        // Every row must throw the same user-facing text whatever the cause; the specific reason
        // is expected only in the log.
        try {
            Read(path, key);
            QFAIL("ReadElement accepted a broken file");
        } catch (const QuorvixError& error) {
            QCOMPARE(error.Text(), QStringLiteral("Não foi possível ler um ou mais elementos"));
        }
        QFile log(install.FilePath(QStringLiteral("Tolvek.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(log.readAll());
        // This fragment checks that the log entry names ReadElement in the log's bracketed layout.
        QVERIFY(line.contains(QStringLiteral(" ] [ ReadElement ] [ -> ")));
        if (!loggedReason.isEmpty())
            QVERIFY2(line.contains(loggedReason), qPrintable(line));
    }

    // An absent key reads as an empty string, and when a key is duplicated the last element wins,
    // so Host reads "b", not "a".
    void readElementAbsentKeyAndLastMatch() {
        TempInstallation install;
        const QString path = install.FilePath(QStringLiteral("c.config"));
        WriteFile(path, "<ConnectionString><Connection><Host>a</Host><Host>b</Host>"
                        "</Connection></ConnectionString>");
        QCOMPARE(Read(path, QStringLiteral("Port")), QString());
        QCOMPARE(Read(path, QStringLiteral("Host")), QStringLiteral("b"));
    }

    void missingFileIsNotFound() {
        TempInstallation install;
        try {
            // Construction alone must throw for a missing file, before any element is read.
            TFilesReadXml::New(install.FilePath(QStringLiteral("nada.config")));
            QFAIL("a missing file was accepted");
        } catch (const QuorvixError& error) {
            QCOMPARE(error.Text(), QStringLiteral("Arquivo não encontrado"));
        }
    }

    // Unlike SaveSettings, this never calls EnsureConfigFolder, so New() with no path must target
    // a folder that this installation lacks, and Save must throw.
    void saveFailsWithoutFolder() {
        TempInstallation install;
        try {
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
        // The path ends in a slash. DeleteFiles must return true and remove only the files
        // directly inside alvo, leaving sub and c.png in place.
        QVERIFY(TFilesDFUtils::New()->DeleteFiles(install.FilePath(QStringLiteral("alvo/"))));
        QCOMPARE(QDir(install.FilePath(QStringLiteral("alvo"))).entryList(QDir::Files),
                 QStringList());
        QVERIFY(QFile::exists(install.FilePath(QStringLiteral("alvo/sub/c.png"))));
    }
};

// No QApplication is needed, because nothing here creates widgets.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
