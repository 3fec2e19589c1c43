/*
 * Exercises the backup window through its buttons: export to a timestamped copy, import of a
 * chosen file after the administrator's password and a file dialog, and opening of the backup
 * folder. Each test builds a temporary installation and pins the clock so copy names are fixed. It
 * scripts the expected questions through DialogRecorder and the modal windows through
 * ModalRecorder. It then checks dialog texts, table snapshots, file modes and whether the window
 * stayed open. SQLite and MariaDB configurations are both covered, along with refusals, failures,
 * two runs in one minute, running main programs and a disk too small for the safety copy.
 */
#include "core/Clock.h"
#include "core/FilesEDCrypt.h"
#include "core/FilesLogsUtils.h"
#include "core/db/SQLiteFiles.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/PageLayout.h"
#include "tests/support/ProgramRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/tools/ExpectedTexts.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/FormBackup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ExpectedTexts;
using namespace ToolsFixture;
using namespace Trelvane;

namespace {

// The database file name, relative to the temporary installation that each test makes its working
// folder.
const QString kDatabase = QStringLiteral("database.sqlite");
// This must match the stamp the form derives from the pinned clock. Seconds are not part of it, so
// every copy a test makes falls in one minute and the numbered second names are exercised.
const QString kStamp = QStringLiteral("050320241742");
const QString kLoaded = QStringLiteral("Backup foi carregado");
// This question is asked only when a process matching the main-program pattern is running;
// importWithRunningMainPrograms scripts its answer.
const QString kEndFirst =
    QStringLiteral("Existem Tolveks abertas neste computador. Elas precisam ser encerradas antes "
                   "da importação, pois o banco de dados não pode ser trocado enquanto está em "
                   "uso.\r\rDeseja encerrá-las e continuar?");

// Clock::SetNowForTests gets this function, so every "now" the form reads during a test is this
// same instant.
QDateTime Pinned() {
    return QDateTime(QDate(2024, 3, 5), QTime(17, 42, 10));
}

// Clicks through QPushButton::click rather than a mouse event, which is enough to run the slot. A
// missing button fails the test and returns before the null pointer is used.
void Click(QWidget& form, const char* button) {
    auto* control = form.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(control, button);
    control->click();
}

// Only regular files are listed, sorted by name, so the expected lists are written in that order.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList LogLines() {
    // Log lines end with "\r\n"; SkipEmptyParts drops the empty piece after the last line.
    return QString::fromUtf8(ReadAll(TFilesLogsUtils::LogFileName()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Answers the file dialog of an import with `path`, or cancels it when `path` is empty.
void ChooseFile(ModalRecorder& windows, const QString& path) {
    // The handler's return value becomes the dialog's result, so Rejected looks to the form
    // exactly like a user cancelling.
    windows.OnWindow(QStringLiteral("QFileDialog"), [path](QDialog* form) {
        if (path.isEmpty())
            return int(QDialog::Rejected);
        // The path is made absolute so the dialog gets the same file wherever its own current
        // folder points.
        qobject_cast<QFileDialog*>(form)->selectFile(QFileInfo(path).absoluteFilePath());
        return int(QDialog::Accepted);
    });
}

// An election database of its own, outside the working folder, as a copy to import.
QString OtherElection(const QString& folder, const QString& voter) {
    // The file lies outside the installation, so importing it never means choosing the current
    // database.
    const QString path = QDir(folder).filePath(QStringLiteral("eleicao-finalizada.sqlite"));
    QFile::copy(QStringLiteral("void.sqlite"), path);
    // Owner read and write are set so that ExecOnFile, which opens the file for writing, can
    // change it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A voter with RA 7007 and one vote for that RA make this election easy to tell apart from
    // FillElection's in a snapshot.
    ExecOnFile(path, {QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                                     "values ('9E', '") +
                          voter + QStringLiteral("', '7007', '7', 'SIM')"),
                      QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                     "('2023-11-10 09:00:00', '7007', '12', '')"),
                      // Its administrator changed the initial password at the first login.
                      QStringLiteral("update usuarios set SENHA = '") +
                          TFilesEDCrypt::New()->EncryptMD5(TestDatabase::AdminPassword) +
                          QStringLiteral("' where ID = 1")});
    return path;
}

// Files larger than `bytes` cannot be written while this lives, as on a full disk.
class FileSizeLimit {
public:
    // The soft limit alone is lowered, so the destructor can raise it back to the previous value.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
        // ending the test process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and the handler second, the reverse of setup, so the signal is
    // never back to its old handler while the low limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copies are deleted so the previous limit is restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With umask 022, new files default to 0644. The 0600 and 0700 the tests expect on copies must
    // therefore be set by the form itself.
    void initTestCase() {
        // The usual umask: files would be readable by every user unless made otherwise.
        ::umask(022);
    }

    void init() {
        Clock::SetNowForTests(Pinned);
        // A fresh FakeMainPrograms per test sets the process pattern before any form is built, so
        // only this test's fake booths count as running.
        programs_ = std::make_unique<FakeMainPrograms>();
    }
    void cleanup() {
        // Reset first so the fake processes are killed and the pattern cleared before the clock is
        // unpinned.
        programs_.reset();
        Clock::SetNowForTests({});
    }

    void windowAsDesigned() {
        TempInstallation install;
        TFormBackup form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Backup da Quorvix"));
        QCOMPARE(form.size(), QSize(472, 218));
        // In a fresh installation, the backup folder exists once the form has been built.
        QVERIFY(QFileInfo(QStringLiteral("backup")).isDir());
        const auto* title = form.Panel1()->findChild<QLabel*>(QStringLiteral("Label11"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Backup da Quorvix"));
        QCOMPARE(title->font().pixelSize(), 27);
        QVERIFY(form.Panel1()->findChild<QWidget*>(QStringLiteral("Shape1")));
        QStringList captions;
        for (const char* name : {"BitBtnImportar", "BitBtnExportar", "BitBtnPastaBackup"})
            captions << form.Panel1()->findChild<QPushButton*>(QLatin1String(name))->text();
        QCOMPARE(captions, QStringList({"Importar", "Exportar", "Pasta Backup"}));
        const auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(),
                 QStringList{QStringLiteral("Arquivo de banco de dados (*.sqlite)")});
    }

    void pastaBackupOpensTheArchiveFolder() {
        TempInstallation install;
        // ProgramRecorder records what the form asks to open instead of opening it; the folder
        // must be the only request.
        ProgramRecorder programs;
        TFormBackup form;
        Click(form, "BitBtnPastaBackup");
        QCOMPARE(programs.Folders(), QStringList{QStringLiteral("backup")});
        QVERIFY(programs.Requests().isEmpty());
    }

    // Two exports of one minute keep both copies, each the database as it was then.
    void exportWritesACopyPerRun() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // The database is made readable by everyone so the test can show that the copies do not
        // take its mode.
        QVERIFY(QFile::setPermissions(kDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup |
                                                     QFileDevice::ReadOther));
        const auto first = SnapshotOfFile(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        dialogs.ExpectQuestion(kExportQuestion, true);
        TFormBackup form;
        form.show();
        Click(form, "BitBtnExportar");
        // A voter is removed between the two exports so the two copies must hold different states.
        db.Exec("delete from eleitores where RA = '1002'");
        const auto second = SnapshotOfFile(kDatabase);
        Click(form, "BitBtnExportar");

        QCOMPARE(dialogs.Texts(),
                 QStringList({kExportQuestion, kBackupSaved, kExportQuestion, kBackupSaved}));
        const QString one = QStringLiteral("expo-") + kStamp + QStringLiteral("-database.sqlite");
        const QString two = QStringLiteral("expo-") + kStamp + QStringLiteral("-2-database.sqlite");
        // Both names share "expo-" and the stamp. After that, '2' sorts before 'd', so the
        // numbered second copy is listed first.
        QCOMPARE(Files(QStringLiteral("backup")), QStringList({two, one}));
        QCOMPARE(SnapshotOfFile(QStringLiteral("backup/") + one), first);
        QCOMPARE(SnapshotOfFile(QStringLiteral("backup/") + two), second);
        // Copies of a database readable by all are still their owner's alone.
        QCOMPARE(FileMode(kDatabase), 0644);
        // The folder is 0700 and the copies 0600, even though the database itself stays 0644.
        QCOMPARE(FileMode(QStringLiteral("backup")), 0700);
        QCOMPARE(FileMode(QStringLiteral("backup/") + one), 0600);
        QCOMPARE(FileMode(QStringLiteral("backup/") + two), 0600);
        // A successful export leaves the window open, unlike a successful import.
        QVERIFY(form.isVisible());
    }

    // The database's pages keep the order of the votes; the export, the safety copy and the
    // loaded database are rebuilt files that do not.
    void copiesAreRebuilt() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Votes are added so that the file's pages are out of key order, and the check that
        // follows makes sure that precondition holds.
        ElectionSeed::AddVotesOutOfOrder(db, 100);
        db.ChangeAdminPassword();
        QVERIFY(!PageLayout::OutOfKeyOrder(kDatabase).isEmpty());
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        {
            TFormBackup form;
            Click(form, "BitBtnExportar");
        }
        const QString exportFile =
            QStringLiteral("backup/expo-") + kStamp + QStringLiteral("-database.sqlite");
        QCOMPARE(PageLayout::OutOfKeyOrder(exportFile), QStringList());

        // An old page-by-page copy, with the order in it, is what gets loaded.
        QTemporaryDir archive;
        const QString old = archive.filePath(QStringLiteral("antiga.sqlite"));
        // QFile::copy copies byte for byte, so the file to load keeps the out-of-order pages.
        QVERIFY(QFile::copy(kDatabase, old));
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, old);
        TFormBackup form;
        Click(form, "BitBtnImportar");
        QCOMPARE(dialogs.Texts().last(), kLoaded);
        const QString safety =
            QStringLiteral("backup/") + kStamp + QStringLiteral("-backup.sqlite");
        QCOMPARE(PageLayout::OutOfKeyOrder(safety), QStringList());
        QCOMPARE(PageLayout::OutOfKeyOrder(kDatabase), QStringList());
        // Rebuilding must not change the data: the loaded database holds the same rows as the file
        // chosen.
        QCOMPARE(SnapshotOfFile(kDatabase), SnapshotOfFile(old));
    }

    void exportRefusedWritesNothing() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        // Answering "no" to the question must stop the export before any copy is written.
        dialogs.ExpectQuestion(kExportQuestion, false);
        TFormBackup form;
        Click(form, "BitBtnExportar");
        QCOMPARE(dialogs.Texts(), QStringList{kExportQuestion});
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
    }

    // A copy that cannot be made says so, and no success follows.
    void exportFailureSaysSo() {
        TempInstallation install;
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        // Text that is not a database makes the copy fail after the question has been confirmed.
        WriteAll(kDatabase, "não é um banco de dados");
        TFormBackup form;
        Click(form, "BitBtnExportar");
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Não foi possível copiar")),
                 qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        // The failure writes exactly one log line.
        QCOMPARE(LogLines().size(), 1);
    }

    // Export, change the election, import the export: the exported election is back, and the
    // changed one is kept as the safety copy.
    // The tools program started before Quorvix ever ran in this folder: there is no database
    // yet, and the message says what to do first.
    void exportOnAFreshFolderSaysToStartQuorvixFirst() {
        // No TestDatabase is made here, so the folder has no database file.
        TempInstallation install;
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        TFormBackup form;
        form.show();
        Click(form, "BitBtnExportar");
        QCOMPARE(dialogs.Texts(DialogKind::Error),
                 QStringList{QStringLiteral("Ainda não há banco de dados nesta pasta para "
                                            "exportar:\r") +
                             QDir::toNativeSeparators(install.FilePath(kDatabase)) +
                             QStringLiteral("\r\rInicie o Quorvix uma vez (ele cria o banco de "
                                            "dados) e depois exporte.\r\rNada foi alterado.")});
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        // The export must not create the database while looking for it.
        QVERIFY(!QFile::exists(kDatabase));
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        QVERIFY(form.isVisible());
    }

    void exportAndImportRoundTrip() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        const auto exported = SnapshotOfFile(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        {
            TFormBackup form;
            Click(form, "BitBtnExportar");
        }
        // The database is changed after the export so the import has something to undo and the
        // safety copy has something to keep.
        db.Exec("update eleitores set VOTOU = 'NAO'");
        db.Exec("delete from votacao");
        const auto changed = SnapshotOfFile(kDatabase);
        QVERIFY(changed != exported);
        // A current printout. No printouts lie beside the export, so the import must leave this
        // one alone.
        WriteAll(QStringLiteral("qxa"), "APURACAO ATUAL\r\n");

        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows,
                   QStringLiteral("backup/expo-") + kStamp + QStringLiteral("-database.sqlite"));
        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        QVERIFY(dialogs.Unexpected().isEmpty());
        QCOMPARE(dialogs.Texts().last(), kLoaded);
        QVERIFY(dialogs.Texts(DialogKind::Error).isEmpty());
        QCOMPARE(SnapshotOfFile(kDatabase), exported);
        const QString safety =
            QStringLiteral("backup/") + kStamp + QStringLiteral("-backup.sqlite");
        QCOMPARE(SnapshotOfFile(safety), changed);
        QCOMPARE(FileMode(safety), 0600);
        QCOMPARE(FileMode(kDatabase), 0600);
        // No printouts beside the export: the current ones stay.
        QCOMPARE(ReadAll(QStringLiteral("qxa")), QByteArray("APURACAO ATUAL\r\n"));
        // The window closes after a successful import.
        QVERIFY(!form.isVisible());
    }

    // With MariaDB configured, "Exportar" copies the server's election (not the local file,
    // stale or absent) into an SQLite file that "Importar" loads back into the server: the rows
    // come back as they were, and the changed election is kept as the safety copy.
    void serverExportAndImportRoundTrip() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // A stale local file that the configured election does not use.
        QVERIFY(QFile::copy(QStringLiteral("void.sqlite"), kDatabase));
        const QByteArray stale = ReadAll(kDatabase);
        const auto exported = Snapshot(db);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kExportQuestion, true);
        {
            TFormBackup form;
            Click(form, "BitBtnExportar");
        }
        const QString exportFile =
            QStringLiteral("backup/expo-") + kStamp + QStringLiteral("-database.sqlite");
        const QString server = QStringLiteral("banco \"") + db.Name() +
                               QStringLiteral("\" do servidor ") + ServerAddress();
        // Export success names the server database and the copy's path, after the usual saved
        // message.
        QCOMPARE(dialogs.Texts(),
                 QStringList({kExportQuestion,
                              kBackupSaved + QStringLiteral("\r\rAs tabelas da eleição do ") +
                                  server + QStringLiteral(" foram copiadas para \"") + exportFile +
                                  QStringLiteral("\".")}));
        // An SQLite election database of the template's schema, dates as the programs write them.
        QCOMPARE(SQLiteFiles::ElectionDatabaseProblem(exportFile), QString());
        // A server returns date-times with a "T", so both sides are normalized before comparing.
        QCOMPARE(AsWritten(SnapshotOfFile(exportFile)), AsWritten(exported));
        // The second votacao row from FillElection must be stored in the file with a space between
        // date and time, not with a "T".
        QCOMPARE(
            FileColumn(exportFile, QStringLiteral("select DATA_HORA from votacao where ID = 2")),
            QStringList{QStringLiteral("2024-03-05 08:00:00")});
        QCOMPARE(PageLayout::OutOfKeyOrder(exportFile), QStringList());
        QCOMPARE(FileMode(exportFile), 0600);

        db.Exec("update eleitores set VOTOU = 'NAO'");
        db.Exec("delete from votacao where ID > 1");
        // A third slate is added so the import must also remove a row the export did not have.
        db.Exec("insert into chapas (DESCRICAO, NUMERO) values ('CHAPA NOVA', '99')");
        const auto changed = Snapshot(db);
        QVERIFY(changed != exported);

        // Earlier texts and expectations are cleared so the checks that follow see only what the
        // import produced.
        dialogs.Clear();
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, exportFile);
        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        QVERIFY(dialogs.Unexpected().isEmpty());
        QVERIFY2(dialogs.Texts(DialogKind::Error).isEmpty(),
                 qPrintable(dialogs.Texts(DialogKind::Error).join(QLatin1Char('\n'))));
        const QString safety =
            QStringLiteral("backup/") + kStamp + QStringLiteral("-backup.sqlite");
        QCOMPARE(dialogs.Texts().last(),
                 kLoaded + QStringLiteral("\r\rO arquivo \"") +
                     QFileInfo(exportFile).absoluteFilePath() +
                     QStringLiteral("\" foi carregado no ") + server +
                     QStringLiteral(".\rA cópia de segurança do banco anterior está em \"") +
                     safety + QStringLiteral("\"."));
        QCOMPARE(Snapshot(db), exported);
        QCOMPARE(AsWritten(SnapshotOfFile(safety)), AsWritten(changed));
        // The stale local file is untouched by both export and import.
        QCOMPARE(ReadAll(kDatabase), stale);
        // Numbering goes on after the greatest ID loaded.
        db.Exec("insert into chapas (DESCRICAO, NUMERO) values ('OUTRA', '55')");
        // The export held slates 1 and 2 and the import restored exactly those. The new slate must
        // get ID 3, not the 4 that would follow the removed third slate.
        QCOMPARE(db.Select("select max(ID) as M from chapas").FieldByName(QStringLiteral("M")),
                 QStringLiteral("3"));
        QVERIFY(!form.isVisible());
    }

    // A refused import changes nothing on the server: a file that is no election database is
    // refused before the safety copy, one whose rows the server rejects in the transaction.
    void serverImportRefusedChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("safetyCopy");
        // A file without the election tables is refused before the safety copy, so no backup file
        // is left.
        QTest::newRow("sem tabelas") << "sem tabelas"
                                     << "não é um banco de dados da Quorvix" << false;
        // The invalid date is rejected by the server inside the load, after the safety copy
        // already exists, so one backup file remains.
        QTest::newRow("data inválida") << "data inválida"
                                       << "Não foi possível carregar" << true;
    }
    void serverImportRefusedChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, safetyCopy);
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        const auto before = Snapshot(db);
        QTemporaryDir folder;
        QString chosen;
        if (kind == QLatin1String("sem tabelas")) {
            chosen = folder.filePath(QStringLiteral("escolhido.sqlite"));
            ExecOnFile(chosen, {QStringLiteral("create table agenda (ID integer primary key)")});
        } else {
            chosen = OtherElection(folder.path(), QStringLiteral("ELEITOR"));
            ExecOnFile(chosen, {QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, "
                                               "SITUACAO) values ('ontem', '1', '12', '')")});
        }
        // A printout beside the chosen file must not come in, because the import fails.
        WriteAll(folder.filePath(QStringLiteral("Apuracao.txt")), "NAO DEVE VIR\r\n");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        // The two failures end their messages differently; either form says nothing changed.
        QVERIFY2(errors.first().contains(QStringLiteral("Nada foi alterado.")) ||
                     errors.first().endsWith(QStringLiteral("não foi alterado.")),
                 qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(Snapshot(db), before);
        // No printout was restored, so no current one was created.
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        QCOMPARE(Files(QStringLiteral("backup")).size(), safetyCopy ? 1 : 0);
    }

    // A server database that cannot be read stops the import before anything is copied.
    void serverImportWhenTheServerIsUnreadable() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        db.ChangeAdminPassword();
        // sistema is dropped after the password change, so the administrator can still confirm and
        // the failure comes from reading the current database.
        db.Exec("drop table sistema");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);
        TFormBackup form;
        Click(form, "BitBtnImportar");
        QCOMPARE(dialogs.Texts(DialogKind::Error).size(), 1);
        QVERIFY(dialogs.Texts(DialogKind::Error)
                    .first()
                    .startsWith(QStringLiteral("O banco de dados atual não pôde ser lido")));
        // The chosen election's voter never reached the server.
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 0);
        // The local database file is not created either.
        QVERIFY(!QFile::exists(kDatabase));
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
    }

    // Without the administrator's password the import neither asks for a file nor copies one.
    void importNeedsTheAdministrator() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        // A wrong password must stop everything before the file dialog is shown.
        ConfirmAsAdministrator(windows, QStringLiteral("ADMIN"), QStringLiteral("errada"));
        ChooseFile(windows, chosen);

        TFormBackup form;
        Click(form, "BitBtnImportar");

        // Only the password window was shown, so the file dialog never opened.
        QCOMPARE(windows.Shown(), QStringList{QStringLiteral("TFormSenhaAdministrador")});
        QCOMPARE(dialogs.Texts(),
                 QStringList({kImportQuestion, QStringLiteral("Usuário ou Senha Inválidos!")}));
        // The import question is recorded with "No" as its default answer.
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
    }

    void importRestoresTheArchivedPrintouts() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        db.ChangeAdminPassword();
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR ANTIGO"));
        const auto imported = SnapshotOfFile(chosen);
        // Printouts named like these, beside the chosen file, are the ones the import brings in.
        WriteAll(archive.filePath(QStringLiteral("Apuracao.txt")), "APURACAO ARQUIVADA\r\n");
        WriteAll(archive.filePath(QStringLiteral("Zeresima.txt")), "ZERESIMA ARQUIVADA\r\n");
        // A current printout that the archived one must replace.
        WriteAll(QStringLiteral("qxa"), "APURACAO ATUAL\r\n");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        Click(form, "BitBtnImportar");

        QCOMPARE(dialogs.Texts(), QStringList({kImportQuestion, kLoaded}));
        QCOMPARE(SnapshotOfFile(kDatabase), imported);
        // Apuracao.txt lands as qxa and Zeresima.txt as qxz in the working folder.
        QCOMPARE(ReadAll(QStringLiteral("qxa")), QByteArray("APURACAO ARQUIVADA\r\n"));
        QCOMPARE(ReadAll(QStringLiteral("qxz")), QByteArray("ZERESIMA ARQUIVADA\r\n"));
    }

    // Two imports of one minute keep both safety copies.
    void twoImportsInOneMinute() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        const auto original = SnapshotOfFile(kDatabase);
        QTemporaryDir first;
        QTemporaryDir second;
        const QString firstChosen = OtherElection(first.path(), QStringLiteral("PRIMEIRO"));
        const QString secondChosen = OtherElection(second.path(), QStringLiteral("SEGUNDO"));
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        // One ModalRecorder serves both imports; ChooseFile is called again before the second
        // import to change the file it answers with.
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, firstChosen);
        {
            TFormBackup form;
            Click(form, "BitBtnImportar");
        }
        ChooseFile(windows, secondChosen);
        {
            TFormBackup form;
            Click(form, "BitBtnImportar");
        }
        QCOMPARE(dialogs.Texts(DialogKind::Information), QStringList({kLoaded, kLoaded}));
        QCOMPARE(SnapshotOfFile(kDatabase), SnapshotOfFile(secondChosen));
        // The first safety copy holds the original election, saved before the first import.
        QCOMPARE(
            SnapshotOfFile(QStringLiteral("backup/") + kStamp + QStringLiteral("-backup.sqlite")),
            original);
        // The second safety copy, numbered because it falls in the same minute, holds what the
        // first import loaded.
        QCOMPARE(
            SnapshotOfFile(QStringLiteral("backup/") + kStamp + QStringLiteral("-2-backup.sqlite")),
            SnapshotOfFile(firstChosen));
    }

    void importRefusesWhatIsNoElectionDatabase_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "texto"
                                   << "o arquivo não é um banco de dados SQLite";
        QTest::newRow("database without the tables") << "sem tabelas"
                                                     << "não é um banco de dados da Quorvix";
        QTest::newRow("database without sistema") << "sem sistema"
                                                  << "faltam as tabelas sistema";
        // The reason is empty, so any error text passes the contains check; the count of errors
        // and the ending are what this case tests.
        QTest::newRow("damaged database") << "danificado"
                                          << "";
        QTest::newRow("the current database itself")
            << "atual"
            << "O arquivo escolhido é o próprio banco de dados atual.";
    }

    // Refused before anything changes; the window stays open for another choice.
    void importRefusesWhatIsNoElectionDatabase() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        QTemporaryDir folder;
        QString chosen = folder.filePath(QStringLiteral("escolhido.sqlite"));
        if (kind == QLatin1String("texto")) {
            // A small text file: the chosen file is not SQLite at all.
            WriteAll(chosen, "SERIE;NOME;RA;DIGITO\r\n1A;ANA;1001;1\r\n");
        } else if (kind == QLatin1String("sem tabelas")) {
            ExecOnFile(chosen, {QStringLiteral("create table agenda (ID integer primary key)")});
        } else if (kind == QLatin1String("sem sistema")) {
            // The template database with one table dropped, so only the sistema check can refuse
            // it.
            QVERIFY(QFile::copy(QStringLiteral("void.sqlite"), chosen));
            QFile::setPermissions(chosen, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ExecOnFile(chosen, {QStringLiteral("drop table sistema")});
        } else if (kind == QLatin1String("danificado")) {
            QVERIFY(QFile::copy(kDatabase, chosen));
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The header of the second page: its kind and cell count.
            QVERIFY(file.seek(4096));
            file.write(QByteArray(12, '\x5a'));
        } else {
            // The installation's own database, chosen as the file to import.
            chosen = install.FilePath(kDatabase);
        }
        // Every case is refused, so this printout must never be copied in.
        WriteAll(folder.filePath(QStringLiteral("Apuracao.txt")), "NAO DEVE VIR\r\n");
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QVERIFY2(errors.first().endsWith(QStringLiteral("Nada foi alterado.")),
                 qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        // After a refusal the window stays open for another choice.
        QVERIFY(form.isVisible());
    }

    // The configured database must open first: without the configuration nothing is copied.
    void importWithoutConfigurationCopiesNothing() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // With the configuration file gone, the configured database cannot be opened at all.
        QVERIFY(QFile::remove(QStringLiteral("config/Tolvek.config")));
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        // The administrator's password cannot even be checked.
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("Arquivo não encontrado")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("Nada foi alterado.")));
        // The database is untouched and no copy is made when the configuration is missing.
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        QVERIFY(form.isVisible());
    }

    // The current database lacks `sistema`: it is not replaced, and the window closes.
    void importWhenTheCurrentDatabaseIsUnreadable() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        db.ChangeAdminPassword();
        // Only sistema is missing; the rest of the current database is intact.
        db.Exec("drop table sistema");
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("sistema")), qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        // Unlike a refused choice, this failure closes the window.
        QVERIFY(!form.isVisible());
    }

    void importRefusedOrCancelledChangesNothing_data() {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("question refused") << false;
        // Answering "yes" and then cancelling the file dialog reaches further than refusing the
        // question, but must change just as little.
        QTest::newRow("file dialog cancelled") << true;
    }

    void importRefusedOrCancelledChangesNothing() {
        QFETCH(bool, answerYes);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        db.ChangeAdminPassword();
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, answerYes);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, QString());

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        QCOMPARE(dialogs.Texts(), QStringList{kImportQuestion});
        // The administrator's confirmation, then the file dialog.
        QCOMPARE(windows.Shown().size(), answerYes ? 2 : 0);
        QCOMPARE(ReadAll(kDatabase), current);
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        QVERIFY(form.isVisible());
    }

    void importWithRunningMainPrograms_data() {
        QTest::addColumn<bool>("endThem");
        QTest::newRow("ended first") << true;
        QTest::newRow("left running") << false;
    }

    // A booth still running is ended before its database is replaced, or nothing happens.
    void importWithRunningMainPrograms() {
        QFETCH(bool, endThem);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // This name matches the pattern that FakeMainPrograms set, so the form counts this sleeper
        // as a running booth.
        QProcess* booth = programs_->Start(programs_->MatchingName(QStringLiteral("-urna")));
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        const QByteArray current = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        // The answer to the end-first question decides between the two cases.
        dialogs.ExpectQuestion(kEndFirst, endThem);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);

        TFormBackup form;
        form.show();
        Click(form, "BitBtnImportar");

        QVERIFY(dialogs.Unexpected().isEmpty());
        // Both scripted questions must have been asked.
        QVERIFY(dialogs.PendingQuestions().isEmpty());
        if (endThem) {
            QCOMPARE(dialogs.Texts().last(), kLoaded);
            QVERIFY(booth->waitForFinished(60000));
            // CrashExit means the process was killed rather than exiting on its own, since the
            // sleeper never finishes in time by itself.
            QCOMPARE(booth->exitStatus(), QProcess::CrashExit);
            QCOMPARE(SnapshotOfFile(kDatabase), SnapshotOfFile(chosen));
        } else {
            QCOMPARE(dialogs.Texts(), QStringList({kImportQuestion, kEndFirst}));
            // Refusing leaves the booth running and the database and backup folder unchanged.
            QCOMPARE(booth->state(), QProcess::Running);
            QCOMPARE(ReadAll(kDatabase), current);
            QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        }
    }

    // Without its safety copy the database is not replaced (here the disk is as good as full).
    void importWithoutSafetyCopyKeepsTheDatabase() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        QTemporaryDir archive;
        const QString chosen = OtherElection(archive.path(), QStringLiteral("ELEITOR"));
        const QByteArray current = ReadAll(kDatabase);
        // The database is over 8192 bytes, so a full safety copy cannot fit under the limit set
        // below.
        QVERIFY(current.size() > 8192);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kImportQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        ChooseFile(windows, chosen);
        TFormBackup form;
        {
            // The limit holds only around the click, so the reads and checks after it are not
            // limited.
            const FileSizeLimit full(8192);
            Click(form, "BitBtnImportar");
        }

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("A cópia de segurança do banco atual não foi feita")),
                 qPrintable(errors.first()));
        // The message must say both that the copy failed and that the database was kept.
        QVERIFY2(errors.first().endsWith(QStringLiteral("O banco de dados não foi substituído.")),
                 qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(ReadAll(kDatabase), current);
        // No part of a copy is left behind.
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
    }

private:
    // Created in init and reset in cleanup, so each test's fake processes are killed when that
    // test ends.
    std::unique_ptr<FakeMainPrograms> programs_;
};

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
