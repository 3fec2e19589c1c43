/*
 * Checks that the files and folders the programs make are for their owner only: 0700 for folders
 * and 0600 for files, under a umask of 022 that would otherwise leave them readable by all. In the
 * table-driven test, each row supplies a Producer that makes its files inside a fresh installation
 * and SQLite database, after ReadyToStart has seeded the election, and returns their paths. The
 * two data-folder tests use Computer instead, a temporary root holding a fake installation and
 * home, and call DataFolder::Enter against it. In both kinds of test, every returned path must
 * exist and have the expected mode.
 */
#include "admin/reports/FormRelatorioEtiquetas.h"
#include "core/AppInfo.h"
#include "core/FilesLogsUtils.h"
#include "core/config/DataFolder.h"
#include "election/FormIniciaEleicao.h"
#include "rules/BoothRegistry.h"
#include "rules/ElectionPrintout.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tools/BackupActions.h"
#include "tools/ElectionFiles.h"
#include "tools/ToolsLog.h"

#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

using namespace ElectionSeed;

namespace {

// Makes its files and folders through the programs' own code, in the working folder, and names
// them (relative to the working folder, or absolute).
using Producer = std::function<QStringList(TestDatabase&)>;

// Parent folders are made first; the result is true only when the file opened and every byte of
// content was written.
bool WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The school's election as the election window meets it: registries done, a shift open.
void ReadyToStart(TestDatabase& db) {
    AddSchool(db);
    AddVoters(db, 3, 0);
    AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
    AddShift(db, QStringLiteral("ABERTO"));
}

// The TFormPainelTexto handler stays registered on the caller's ModalRecorder after this returns.
// A QVERIFY failing here leaves only this helper, but the failure is still recorded for the
// running test.
void StartElection(ModalRecorder& modal) {
    DialogRecorder dialogs;
    modal.OnWindow(QStringLiteral("TFormPainelTexto"),
                   [](QDialog*) { return int(QDialog::Accepted); });
    dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), true);
    TFormIniciaEleicao form;
    form.StartWithZeroReport();
    QVERIFY(dialogs.Unexpected().isEmpty());
    QVERIFY2(dialogs.Texts(DialogKind::Warning).isEmpty(),
             qPrintable(dialogs.Texts(DialogKind::Warning).join(QLatin1Char('\n'))));
}

// The text panel is answered by the handler the start left on `modal`.
void CloseElection(TestDatabase& db) {
    // ReadyToStart opened the shift as ABERTO, so it is marked FECHADO directly in the table
    // before the form is asked to close the election.
    db.Exec(QStringLiteral("update turno set STATUS = 'FECHADO'"));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
    TFormIniciaEleicao form;
    form.CloseElection();
    QVERIFY(dialogs.Unexpected().isEmpty());
    QVERIFY2(dialogs.Texts(DialogKind::Warning).isEmpty(),
             qPrintable(dialogs.Texts(DialogKind::Warning).join(QLatin1Char('\n'))));
}

// The programs installed read-only the Debian way, with one user's home, for the data folder.
class Computer {
public:
    // XDG_DATA_HOME and the user-scope INI path are pointed into the temporary home, so the
    // default data folder and the PastaDeDados setting both land under root_ and not in the real
    // user's files.
    Computer() {
        qputenv("XDG_DATA_HOME", Home(QStringLiteral(".local/share")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           Home(QStringLiteral(".config")));
        QDir().mkpath(Programs());
        // The shipped files get placeholder content; only their copies into the data folder and
        // the modes of those copies are checked.
        WriteFile(Shipped(QStringLiteral("void.sqlite")), "modelo");
        WriteFile(Shipped(QStringLiteral("confirma.wav")), "som");
        WriteFile(Shipped(QStringLiteral("exemplo/eleitores.csv")), "SERIE;NOME;RA;DIGITO");
    }
    ~Computer() { qunsetenv("XDG_DATA_HOME"); }

    QString Programs() const { return root_.filePath(QStringLiteral("usr/bin")); }
    QString Shipped(const QString& name) const {
        return root_.filePath(QStringLiteral("usr/share/quorvix/") + name);
    }
    QString Home(const QString& name) const {
        return root_.filePath(QStringLiteral("home/") + name);
    }
    // Written to the user-scope INI file, whose path the constructor redirected into the fake
    // home.
    void Choose(const QString& folder) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvix"),
                           QStringLiteral("quorvix"));
        settings.setValue(QStringLiteral("PastaDeDados"), folder);
    }
    // What the data folder holds after a start: the folder, its shipped copies, img and backup.
    static QStringList Prepared(const QString& folder) {
        QStringList made{folder};
        for (const char* name :
             {"void.sqlite", "confirma.wav", "exemplo", "exemplo/eleitores.csv", "img", "backup"})
            made << QDir(folder).filePath(QString::fromLatin1(name));
        return made;
    }

private:
    QTemporaryDir root_;
};

} // namespace

// Registers Producer as a metatype so that it can be a QTest data column.
Q_DECLARE_METATYPE(Producer)

class TestFileModes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The usual umask, under which a file made without a mode of its own is readable by all.
    void initTestCase() { previousUmask_ = ::umask(022); }
    void cleanupTestCase() { ::umask(previousUmask_); }
    // Runs after each row: the quorvix log row sets the title to Tolvek, and it must not carry
    // over into the trelvane row, which expects a log named after the executable.
    void cleanup() { AppInfo::SetApplicationTitle(QString()); }

    // Relative paths returned by a row resolve against the working folder that the test leaves in
    // place after creating the installation.
    void madeForTheirOwnerOnly_data() {
        QTest::addColumn<Producer>("produce");
        QTest::newRow("log do quorvix") << Producer([](TestDatabase&) {
            AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("Insert"), QStringLiteral("falhou"));
            return QStringList{QStringLiteral("Tolvek.log")};
        });
        QTest::newRow("log do trelvane") << Producer([](TestDatabase&) {
            // The tools program sets no title: its log is named after its executable.
            Trelvane::ToolsLog::Write(QStringLiteral("Exportar"), QStringLiteral("falhou"));
            return QStringList{TFilesLogsUtils::LogFileName()};
        });
        QTest::newRow("zerésima e seu PDF") << Producer([](TestDatabase&) {
            // The recorder lives for the whole row, so the handler StartElection registers is
            // still there when later steps show the text panel.
            ModalRecorder modal;
            StartElection(modal);
            return QStringList{QStringLiteral("qxz"), QStringLiteral("zeresima.pdf")};
        });
        // One vote for slate 12 is cast before closing, so the tally has something to report.
        QTest::newRow("apuração, seu PDF e a planilha") << Producer([](TestDatabase& db) {
            ModalRecorder modal;
            StartElection(modal);
            AddVote(db, QStringLiteral("12"));
            CloseElection(db);
            return QStringList{QStringLiteral("qxa"), QStringLiteral("apuracao.pdf"),
                               QStringLiteral("apuracao.csv")};
        });
        QTest::newRow("configuração do banco") << Producer([](TestDatabase&) {
            // The folder is removed first so that WriteConfig has to make it anew; only then does
            // its mode show what the code sets.
            QDir(QStringLiteral("config")).removeRecursively();
            TestDatabase::WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(),
                                      QString(), QStringLiteral("sqlite-3"), QStringLiteral("0"),
                                      QString());
            return QStringList{QStringLiteral("config"), QStringLiteral("config/Tolvek.config")};
        });
        QTest::newRow("nome da cabine") << Producer([](TestDatabase&) {
            QDir(QStringLiteral("config")).removeRecursively();
            TBoothRegistry::SetPreferredName(QStringLiteral("Cabine 2"));
            return QStringList{QStringLiteral("config"), QStringLiteral("config/cabine.ini")};
        });
        QTest::newRow("PDF dos comprovantes") << Producer([](TestDatabase&) {
            TFormRelatorioEtiquetas::New(nullptr)->ExportPdf(QStringLiteral("comprovantes.pdf"));
            return QStringList{QStringLiteral("comprovantes.pdf")};
        });
        QTest::newRow("cópia na pasta backup") << Producer([](TestDatabase&) {
            // Removed first for the same reason; Export returns the path of the copy it made.
            QDir(QStringLiteral("backup")).removeRecursively();
            return QStringList{QStringLiteral("backup"), Trelvane::BackupActions::Export()};
        });
        QTest::newRow("arquivo da eleição anterior") << Producer([](TestDatabase&) {
            // A tally is saved before archiving, so the archive folder has an Apuracao.txt to
            // hold.
            TElectionPrintout::Tally().Save({QStringLiteral("APURAÇÃO")});
            const QString folder = Trelvane::ElectionFiles::NewArchiveFolder();
            Trelvane::ElectionFiles::ArchiveResults(folder);
            return QStringList{folder, QDir(folder).filePath(QStringLiteral("Apuracao.txt"))};
        });
    }

    void madeForTheirOwnerOnly() {
        QFETCH(Producer, produce);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        ReadyToStart(db);
        const QStringList made = produce(db);
        // Guards against a row that returns no paths, which would otherwise pass without checking
        // anything.
        QVERIFY(!made.isEmpty());
        for (const QString& path : made) {
            const QFileInfo info(path);
            QVERIFY2(info.exists(), qPrintable(path));
            // Modes are compared as octal strings, so a failure prints, for example, 644 against
            // 600.
            QCOMPARE(QString::number(FileMode(path), 8),
                     QString::number(info.isDir() ? 0700 : 0600, 8));
        }
    }

    void dataFolderForItsOwnerOnly_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("pasta do usuário") << false;
        QTest::newRow("PastaDeDados, com a pasta acima dela") << true;
    }

    void dataFolderForItsOwnerOnly() {
        QFETCH(bool, chosen);
        const QString previous = QDir::currentPath();
        Computer computer;
        // Folders above it that were missing are made too.
        const QString above =
            computer.Home(chosen ? QStringLiteral("escola") : QStringLiteral(".local"));
        const QString folder = chosen ? above + QStringLiteral("/eleicao")
                                      : computer.Home(QStringLiteral(".local/share/quorvix"));
        if (chosen)
            computer.Choose(folder);
        // Enter returns the data folder it settled on.
        QCOMPARE(DataFolder::Enter(computer.Programs()), folder);
        // Enter may leave the working folder changed, so it is set back before the next test.
        QDir::setCurrent(previous);
        QStringList made = Computer::Prepared(folder);
        // The highest folder made above the data folder must also be 0700.
        made << above;
        for (const QString& path : made) {
            const QFileInfo info(path);
            QVERIFY2(info.exists(), qPrintable(path));
            QCOMPARE(QString::number(FileMode(path), 8),
                     QString::number(info.isDir() ? 0700 : 0600, 8));
        }
    }

    // A school's own shared folder keeps the rights its administrator gave it.
    void chosenFolderThatExistsKeepsItsRights() {
        const QString previous = QDir::currentPath();
        Computer computer;
        const QString folder = computer.Home(QStringLiteral("compartilhada"));
        QVERIFY(QDir().mkpath(folder));
        // Set to 0770 before it is chosen, so its group has full rights.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::WriteGroup | QFileDevice::ExeGroup));
        computer.Choose(folder);
        DataFolder::Enter(computer.Programs());
        QDir::setCurrent(previous);
        // The existing folder keeps its 770 mode, while the backup folder made inside it is still
        // created as 700.
        QCOMPARE(QString::number(FileMode(folder), 8), QStringLiteral("770"));
        QCOMPARE(QString::number(FileMode(folder + QStringLiteral("/backup")), 8),
                 QStringLiteral("700"));
    }

private:
    // Holds the umask found at start, which cleanupTestCase puts back.
    mode_t previousUmask_ = 022;
};

QTEST_MAIN(TestFileModes)
#include "tst_filemodes.moc"
