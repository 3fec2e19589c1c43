/*
 * Qt Test cases for how DataFolder chooses, prepares and enters the program's working folder, and
 * how DocumentLinks finds and opens the shipped documents. Each test builds a throwaway Computer:
 * a temporary root holding an installed tree under usr and a home whose XDG data path and user
 * QSettings path point inside it. The tests call DataFolder::Enter with the programs folder, then
 * check the current directory, the copied files, permissions and the errors raised. The last test
 * puts a shell-script xdg-open first on PATH and uses DialogRecorder to check the warnings shown.
 */
#include "core/Errors.h"
#include "core/config/DataFolder.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/DocumentLinks.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folders first, so nested names like exemplo/eleitores.csv work. WriteOnly
// truncates, so this also overwrites. Returns true only if the open succeeds and every byte is
// written.
bool WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array when the file can't be opened, so a content comparison fails instead of
// aborting the test.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A computer with the programs installed read-only the Debian way, and one user's home.
class Computer {
public:
    // Saves the current directory before anything else, because Enter changes it and the
    // destructor must put it back.
    Computer() : previous_(QDir::currentPath()) {
        // Redirecting XDG_DATA_HOME makes the per-user default folder land under the temporary
        // home, which is the path DefaultData returns.
        qputenv("XDG_DATA_HOME", Home(QStringLiteral(".local/share")).toUtf8());
        // Sends user-scope INI settings into the temporary home, so Choose never touches the real
        // user's configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           Home(QStringLiteral(".config")));
        QDir().mkpath(Programs());
        WriteFile(Shipped(QStringLiteral("void.sqlite")), "modelo 1");
        WriteFile(Shipped(QStringLiteral("confirma.wav")), "som");
        WriteFile(Shipped(QStringLiteral("exemplo/eleitores.csv")), "SERIE;NOME;RA;DIGITO");
        WriteFile(Shipped(QStringLiteral("translate/qtbase_pt_BR.qm")), "textos");
        WriteFile(Shipped(QStringLiteral("documentos/manual.pdf")), "%PDF manual");
        // Only in a folder that is also a working folder; never copied from there.
        WriteFile(Shipped(QStringLiteral("backup/antigo.sqlite")), "outra eleição");
    }
    ~Computer() {
        // This runs before root_ is destroyed, so the process leaves the temporary tree before it
        // is removed.
        QDir::setCurrent(previous_);
        qunsetenv("XDG_DATA_HOME");
    }

    QString Programs() const { return root_.filePath(QStringLiteral("usr/bin")); }
    // With the default empty name, cleanPath drops the trailing slash: ".../usr/share/quorvix/"
    // becomes ".../usr/share/quorvix", which is the form compared with DataFolder::Shipped().
    QString Shipped(const QString& name = {}) const {
        return QDir::cleanPath(root_.filePath(QStringLiteral("usr/share/quorvix/") + name));
    }
    QString Home(const QString& name) const {
        return root_.filePath(QStringLiteral("home/") + name);
    }
    QString DefaultData() const { return Home(QStringLiteral(".local/share/quorvix")); }
    // Stores the folder under the key PastaDeDados in the quorvix settings; the tests pass an
    // empty string to clear it again.
    void Choose(const QString& folder) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvix"),
                           QStringLiteral("quorvix"));
        settings.setValue(QStringLiteral("PastaDeDados"), folder);
    }

private:
    // Declared before previous_, so it is built before the constructor body fills it and outlives
    // the destructor body.
    QTemporaryDir root_;
    QString previous_;
};

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The build's installation folder (or a copy on a pen drive) stays its own working folder.
    void selfContainedFolderIsTheWorkingFolder() {
        Computer computer;
        QTemporaryDir app;
        QVERIFY(WriteFile(app.filePath(QStringLiteral("void.sqlite")), "modelo"));
        // The folder holds void.sqlite, and the test expects Enter to return it as the working
        // folder and to make it current.
        QCOMPARE(DataFolder::Enter(app.path()), QDir(app.path()).absolutePath());
        QCOMPARE(QDir::currentPath(), QDir(app.path()).absolutePath());
        QCOMPARE(DataFolder::Shipped(), QDir(app.path()).absolutePath());
        QVERIFY(!QFileInfo::exists(computer.DefaultData()));
        // Only the original file is listed: entering a self-contained folder must not copy shipped
        // files or create subfolders in it.
        QCOMPARE(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("void.sqlite")});
    }

    // First start of an installed program: the per-user data folder, private, made from the
    // shipped files; the documents stay where they were installed and are opened from there.
    void installedProgramPreparesThePerUserFolder() {
        Computer computer;
        // WorkingFolder and Enter are expected to agree on the per-user default when nothing is
        // chosen in the settings.
        QCOMPARE(DataFolder::WorkingFolder(computer.Programs()), computer.DefaultData());
        QCOMPARE(DataFolder::Enter(computer.Programs()), computer.DefaultData());
        QCOMPARE(QDir::currentPath(), computer.DefaultData());
        QCOMPARE(DataFolder::Shipped(), computer.Shipped());

        const QDir data(computer.DefaultData());
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("void.sqlite"))), QByteArray("modelo 1"));
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("confirma.wav"))), QByteArray("som"));
        QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("exemplo/eleitores.csv"))));
        QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("translate/qtbase_pt_BR.qm"))));
        QVERIFY(QFileInfo(data.filePath(QStringLiteral("img"))).isDir());
        QVERIFY(QFileInfo(data.filePath(QStringLiteral("backup"))).isDir());
        // The documents are not copied; together with the backup check below, only selected
        // shipped content reaches the per-user folder.
        QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("documentos"))));
        QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("backup/antigo.sqlite"))));
        // Exact comparison: owner bits only, so no group or other bits may remain on the new
        // default folder.
        QCOMPARE(QFileInfo(computer.DefaultData()).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);

        // With no copy in the working folder, the location falls back to the installed document.
        QCOMPARE(DocumentLinks::Location(TDocument::Manual),
                 computer.Shipped(QStringLiteral("documentos/manual.pdf")));
        // A copy the school put in the working folder comes first.
        QVERIFY(WriteFile(data.filePath(QStringLiteral("documentos/manual.pdf")), "nosso"));
        QCOMPARE(DocumentLinks::Location(TDocument::Manual),
                 data.filePath(QStringLiteral("documentos/manual.pdf")));
    }

    // An update of the package reaches the shipped copies; the election's own files stay.
    void laterStartsRefreshShippedFilesOnly() {
        Computer computer;
        DataFolder::Enter(computer.Programs());
        const QDir data(computer.DefaultData());
        QVERIFY(WriteFile(data.filePath(QStringLiteral("database.sqlite")), "votos"));
        QVERIFY(WriteFile(data.filePath(QStringLiteral("img/Sol.png")), "foto"));
        QVERIFY(WriteFile(data.filePath(QStringLiteral("config/Tolvek.config")), "<xml/>"));
        // Simulates a package update by changing the shipped template after the first start.
        QVERIFY(WriteFile(computer.Shipped(QStringLiteral("void.sqlite")), "modelo 2"));

        QCOMPARE(DataFolder::Enter(computer.Programs()), computer.DefaultData());
        // The second Enter replaces the shipped template with the new content, while the files the
        // election created, including those in img and config, keep theirs.
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("void.sqlite"))), QByteArray("modelo 2"));
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("database.sqlite"))), QByteArray("votos"));
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("img/Sol.png"))), QByteArray("foto"));
        QCOMPARE(ReadFile(data.filePath(QStringLiteral("config/Tolvek.config"))),
                 QByteArray("<xml/>"));
    }

    // A school's shared folder, named in the settings, is where both programs meet; it keeps
    // the permissions the school gave it.
    void chosenFolderIsUsedAsItIs() {
        Computer computer;
        QTemporaryDir shared;
        const QString folder = shared.filePath(QStringLiteral("eleicao"));
        // Created with group bits, so the later check shows Enter keeps them rather than
        // restricting the folder to its owner.
        QVERIFY(QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::WriteGroup | QFileDevice::ExeGroup));
        computer.Choose(folder);
        QCOMPARE(DataFolder::Enter(computer.Programs()), folder);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("void.sqlite"))));
        QVERIFY(QFileInfo(folder).permissions() & QFileDevice::ReadGroup);
        // Choosing a folder means the default per-user folder is never created.
        QVERIFY(!QFileInfo::exists(computer.DefaultData()));
        computer.Choose({});
    }

    void folderThatCannotBeMadeIsExplained_data() {
        QTest::addColumn<bool>("templateMissing");
        // A chosen folder placed under a plain file can't be created.
        QTest::newRow("pasta impossível") << false;
        // The default folder with its shipped template removed can't be prepared.
        QTest::newRow("modelo ausente") << true;
    }
    void folderThatCannotBeMadeIsExplained() {
        QFETCH(bool, templateMissing);
        Computer computer;
        QTemporaryDir shared;
        QString folder = computer.DefaultData();
        if (templateMissing) {
            QVERIFY(QFile::remove(computer.Shipped(QStringLiteral("void.sqlite"))));
        } else {
            // Below a plain file no folder can be made.
            QVERIFY(WriteFile(shared.filePath(QStringLiteral("arquivo")), "x"));
            folder = shared.filePath(QStringLiteral("arquivo/eleicao"));
            computer.Choose(folder);
        }
        const QString before = QDir::currentPath();
        try {
            DataFolder::Enter(computer.Programs());
            QFAIL("the folder was taken as ready");
        } catch (const QuorvixError& error) {
            // The message must begin with the fixed text followed by the folder in native
            // separators, and must mention quorvix.ini.
            QVERIFY2(error.Text().startsWith(QStringLiteral("Não foi possível preparar a pasta de "
                                                            "dados \"") +
                                             QDir::toNativeSeparators(folder)),
                     qPrintable(error.Text()));
            QVERIFY2(error.Text().contains(QStringLiteral("quorvix.ini")),
                     qPrintable(error.Text()));
        }
        // A failed Enter must leave the current directory unchanged.
        QCOMPARE(QDir::currentPath(), before);
        computer.Choose({});
    }

    // Without a program that opens the file, the user is told where the document is.
    void documentNoProgramOpensIsReportedWithItsPath_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("openerExit");
        QTest::addColumn<QString>("warning");
        QTest::newRow("aberto") << true << 0 << QString();
        // The opener exits with 3, so the file is handed over, but the user is warned and given
        // the path.
        QTest::newRow("sem programa") << true << 3
                                      << QStringLiteral("Nenhum programa deste computador abriu o "
                                                        "documento. Abra-o com um leitor de PDF; "
                                                        "ele está em:\n");
        // The document is removed, so Open returns false and warns without running the opener.
        QTest::newRow("ausente") << false << 0
                                 << QStringLiteral("O documento não foi encontrado:\n");
    }
    void documentNoProgramOpensIsReportedWithItsPath() {
        QFETCH(bool, present);
        QFETCH(int, openerExit);
        QFETCH(QString, warning);
        Computer computer;
        if (!present)
            QVERIFY(QFile::remove(computer.Shipped(QStringLiteral("documentos/manual.pdf"))));
        DataFolder::Enter(computer.Programs());

        // The system's opener, as this computer would have it.
        QTemporaryDir bin;
        const QString seen = bin.filePath(QStringLiteral("aberto.txt"));
        // The script writes its first argument to aberto.txt and exits with the row's code; arg
        // fills %1 with that path and %2 with the code.
        QVERIFY(WriteFile(bin.filePath(QStringLiteral("xdg-open")),
                          QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                              .arg(seen)
                              .arg(openerExit)
                              .toUtf8()));
        QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The script's folder goes first on PATH, so it is found before any system xdg-open.
        qputenv("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");

        DialogRecorder dialogs;
        // The per-user folder has no documentos copy, so the installed path is the one expected in
        // both the opener call and the warning.
        const QString manual = computer.Shipped(QStringLiteral("documentos/manual.pdf"));
        QCOMPARE(DocumentLinks::Open(TDocument::Manual), present);
        if (present) {
            // Polls until the script has recorded the path, since it may finish only after Open
            // has returned.
            QTRY_COMPARE(ReadFile(seen), manual.toUtf8());
            if (!warning.isEmpty())
                QTRY_COMPARE(dialogs.Texts(DialogKind::Warning),
                             QStringList{warning + QDir::toNativeSeparators(manual)});
        } else {
            QCOMPARE(dialogs.Texts(DialogKind::Warning),
                     QStringList{warning + QDir::toNativeSeparators(manual)});
            // The opener never ran, so it left no record.
            QVERIFY(!QFileInfo::exists(seen));
        }
        qputenv("PATH", path);
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
