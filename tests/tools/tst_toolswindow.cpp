/*
 * Exercises the tools window: its fixed layout and table of texts, the program's entry point,
 * starting the main program again, opening the backup window, clearing the election, ending
 * running main programs and wiping the database, with the administrator's confirmation and the
 * failure paths of each. Every test builds a temporary installation and the recorders it needs
 * before it creates the form and clicks a button by object name, because the recorders answer the
 * questions and login windows that the click raises. init pins the clock, so archive folders get
 * the predictable name kStamp, and installs fake main programs that cleanup drops again. Tests
 * with engine rows run once per database engine.
 */
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/FilesEDCrypt.h"
#include "core/FilesLogsUtils.h"
#include "core/db/Connection.h"
#include "core/platform/ProcessKiller.h"
#include "data/ActRecord.h"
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
#include "tools/FormInicial.h"
#include "tools/MainProgramProcesses.h"
#include "tools/ToolsMessages.h"
#include "tools/TrelvaneEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>

using namespace ExpectedTexts;
using namespace ToolsFixture;
using namespace Trelvane;

namespace {

// The SQLite file name that the nomebanco entry of the text table must also hold; the tests read
// and compare it by this relative name.
const QString kDatabase = QStringLiteral("database.sqlite");
// The archive folder name under backup/ for the pinned clock: the digits of Pinned's day, month,
// year, hour and minute, in that order. A second archive made in the same minute gets the suffix
// -2, a third -3.
const QString kStamp = QStringLiteral("050320241742");

// The record of acts as the database file now holds it, read on a connection of its own (the
// fixture's may still have the replaced file open).
DataSet RecordInFile(const QString& path) {
    // The connection lives in the inner block together with its query, so both are gone before
    // removeDatabase; Qt warns if a connection is removed while handles to it still exist.
    DataSet rows;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("record-in-file"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("select ID, ANTERIOR, ATO, DETALHE from ocorrencias"));
        rows = DataSet::FromQuery(query);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("record-in-file"));
    return rows;
}

// The prefix of the error shown when clearing the election is rolled back.
const QString kNotCleared =
    QStringLiteral("As tabelas não foram limpas; o banco de dados ficou como estava.");

// Passed to Clock::SetNowForTests, so every "now" inside the tools is this fixed moment and kStamp
// can be written in advance.
QDateTime Pinned() {
    return QDateTime(QDate(2024, 3, 5), QTime(17, 42, 10));
}

// QVERIFY2 here returns from this helper only: a missing button fails the test, but the caller
// carries on to its own checks.
void Click(QWidget& form, const char* button) {
    auto* control = form.findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(control, button);
    control->click();
}

// The log is split on CRLF with empty parts dropped, so a trailing line break does not count as a
// line; failure tests expect exactly one line.
QStringList LogLines() {
    return QString::fromUtf8(ReadAll(TFilesLogsUtils::LogFileName()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Only plain files, sorted by name case-sensitively, so uppercase names come first: "Apuracao.txt"
// and "Zeresima.txt" precede "apuracao.csv" in the expected lists.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A program that notes where it was started from by writing `text` into `marker`.
void WriteMarkerProgram(const QString& path, const QString& marker, const QByteArray& text) {
    // The script writes to marker.tmp and then renames it, so the marker appears only once
    // complete; the test polls for the marker's existence and would otherwise read a half-written
    // file.
    WriteAll(path, "#!/bin/sh\nprintf '" + text + "' > '" + QFile::encodeName(marker) +
                       ".tmp'\nmv '" + QFile::encodeName(marker) + ".tmp' '" +
                       QFile::encodeName(marker) + "'\n");
    // Adds the owner's execute bit so the script can be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

class TestToolsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With umask 022 new files would be 0644 and folders 0755, so the 0600 and 0700 modes checked
    // later can only come from the code setting them.
    void initTestCase() {
        // The usual umask: files would be readable by every user unless made otherwise.
        ::umask(022);
    }

    void init() {
        // Pinned before each test, so archive names match kStamp however long the run takes.
        Clock::SetNowForTests(Pinned);
        // No test may reach a real main program running on this machine.
        programs_ = std::make_unique<FakeMainPrograms>();
    }
    void cleanup() {
        // The fake programs go first, while the clock is still pinned, and the clock is then
        // released for the next test's init.
        programs_.reset();
        Clock::SetNowForTests({});
    }

    // Each row names a control inside Panel1 and the text it must show. Note the names as they
    // stand: BitBtnLimparVotos reads "Nova Eleição", BitBtnLimparVotos1 "Encerrar Todas", and
    // BitBtnNovaEleicao "APAGAR BANCO".
    void controlsAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "Label11"
                               << "Ferramentas para Quorvix";
        QTest::newRow("back") << "BitBtnVoltarTolvek"
                              << "Voltar para Tolvek";
        QTest::newRow("backup") << "BitBtnBackup"
                                << "Backup";
        QTest::newRow("new election") << "BitBtnLimparVotos"
                                      << "Nova Eleição";
        QTest::newRow("close all") << "BitBtnLimparVotos1"
                                   << "Encerrar Todas";
        QTest::newRow("wipe") << "BitBtnNovaEleicao"
                              << "APAGAR BANCO";
        QTest::newRow("Label1") << "Label1"
                                << "Faça um backup após a finalização da votação";
        QTest::newRow("Label2") << "Label2"
                                << "Clique no botão backup e escolha uma opção";
        QTest::newRow("Label6") << "Label6"
                                << "Essa função limpa a tabela de eleitores e a tabela de votação";
        QTest::newRow("Label12")
            << "Label12"
            << "Após fazer os testes, utilize essa função para iniciar uma nova eleição";
        QTest::newRow("Label7")
            << "Label7"
            << "Essa função encerra todas as Tolveks que estiverem abertas neste PC";
        QTest::newRow("Label13")
            << "Label13"
            << "Procedimento necessário em alguns casos para liberar o banco de dados";
        QTest::newRow("Label9") << "Label9"
                                << "Nova eleição";
        QTest::newRow("Label10") << "Label10"
                                 << "ATENÇÃO essa função apaga todas as tabelas, só utilizar em "
                                    "caso de erros.";
        QTest::newRow("check tally") << "BitBtnConferirApuracao"
                                     << "Conferir apuração";
    }

    void controlsAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TFormInicial form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Ferramentas para Quorvix"));
        QCOMPARE(form.size(), QSize(669, 449));
        // The control is searched under Panel1, so a control placed directly on the form, outside
        // that panel, fails the row.
        QWidget* control = form.Panel1()->findChild<QWidget*>(name);
        QVERIFY(control);
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
        else
            QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
        // The shapes and the image are checked in every row, by name only.
        for (const char* line : {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Image1"})
            QVERIFY2(form.Panel1()->findChild<QWidget*>(QLatin1String(line)), line);
        const QFont title = form.findChild<QLabel*>(QStringLiteral("Label11"))->font();
        // The title's size is set in pixels, so pointSize would not report 27.
        QCOMPARE(title.pixelSize(), 27);
        QVERIFY(title.bold());
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label10"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(Qt::red));
    }

    // No title of its own: the program goes by its executable's name, and so does its log.
    void entryOpensTheToolsWindow() {
        TempInstallation install;
        DialogRecorder dialogs;
        QString windowClass;
        // The callback receives the window the entry point built; its return value comes back as
        // the exit code, so returning 0 at once lets the entry run without an event loop.
        const int code = TrelvaneEntry::Run(TempInstallation::AppDir(), [&](QWidget& window) {
            windowClass = QString::fromLatin1(window.metaObject()->className());
            return 0;
        });
        QCOMPARE(code, 0);
        QCOMPARE(windowClass, QStringLiteral("Trelvane::TFormInicial"));
        // completeBaseName drops only the last suffix, so the expected log name is the
        // executable's name plus ".log".
        const QString executable =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        QCOMPARE(AppInfo::ApplicationName(), executable);
        QCOMPARE(TFilesLogsUtils::LogFileName(), executable + QStringLiteral(".log"));
        QVERIFY(dialogs.Texts().isEmpty());
        // The translation check runs only where the Portuguese Qt catalogue is installed beside
        // the program.
        if (QFile::exists(QDir(TempInstallation::AppDir())
                              .filePath(QStringLiteral("translate/qtbase_pt_BR.qm"))))
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                     QStringLiteral("Cancelar"));
    }

    // Every entry of the tools' table of texts, written out: the files the program looks for,
    // its titles and what its windows say.
    void textTable_data() {
        // Each row pairs a table entry with its literal text; the \r characters separate the lines
        // inside the message boxes and are compared as they are.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nomebanco") << ToolsMessages::nomebanco << "database.sqlite";
        QTest::newRow("nomebancovazio") << ToolsMessages::nomebancovazio << "void.sqlite";
        QTest::newRow("pastabackup") << ToolsMessages::pastabackup << "backup";
        QTest::newRow("desenvolvidopor") << ToolsMessages::desenvolvidopor << "Desenvolvido por";
        QTest::newRow("traco") << ToolsMessages::traco << " - ";
        QTest::newRow("versaomaior") << ToolsMessages::versaomaior << "1";
        QTest::newRow("tituloformferramenta")
            << ToolsMessages::tituloformferramenta << "Ferramentas para Quorvix";
        QTest::newRow("tituloformbackup") << ToolsMessages::tituloformbackup << "Backup da Quorvix";
        QTest::newRow("okmsgbackup") << ToolsMessages::okmsgbackup << "Backup foi salvo!";
        QTest::newRow("encerrartodas")
            << ToolsMessages::encerrartodas
            << "Encerrar todas Tolveks abertas neste computador.\r\rDeseja continuar?";
        QTest::newRow("limparvotos")
            << ToolsMessages::limparvotos
            << "Limpa a tabela de votos e altera o status na tabela de eleitores no campo votou "
               "para NAO.\r\rDeseja continuar?";
        QTest::newRow("okbancolimpo")
            << ToolsMessages::okbancolimpo
            << "Todos os registros do banco serão apagados.\rSerá criada uma cópia de backup do "
               "banco atual na pasta \\backup.\rDeseja continuar?";
        QTest::newRow("inicioeleicao")
            << ToolsMessages::inicioeleicao << "Banco está pronto para começar uma nova eleição.";
        QTest::newRow("tabelaslimpas") << ToolsTexts::tabelaslimpas << "Tabelas foram limpas.";
        QTest::newRow("todasfechadas")
            << ToolsTexts::todasfechadas << "Todas Tolveks foram fechadas.";
        QTest::newRow("perguntaexportar")
            << ToolsTexts::perguntaexportar
            << "Após a exportação será criado na pasta backup\rum arquivo com final .sqlite\rsendo "
               "a cópia do banco atual.\r\rDeseja continuar?";
        QTest::newRow("perguntaimportar")
            << ToolsTexts::perguntaimportar
            << "Após a importação será criado na pasta backup\rum arquivo com final "
               "-backup.sqlite\rsendo a cópia do banco atual. \rCaso ainda não tenha feito o "
               "backup\rantes de importar.\r\rDeseja continuar?";
        QTest::newRow("backupcarregado") << ToolsTexts::backupcarregado << "Backup foi carregado";
        QTest::newRow("filtrobanco")
            << ToolsTexts::filtrobanco << "Arquivo de banco de dados (*.sqlite)";
    }

    void textTable() {
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        // A plain string comparison, so any change of spelling, spacing or line breaks in the
        // table fails its row.
        QCOMPARE(entry, expected);
    }

    // ProgramRecorder takes the start request instead of starting a process: exactly one request,
    // for the main program's executable, with no arguments and without waiting for it, and the
    // tools window hides itself.
    void voltarStartsTheMainProgramAndEnds() {
        TempInstallation install;
        DialogRecorder dialogs;
        ProgramRecorder programs;
        TFormInicial form;
        form.show();
        Click(form, "BitBtnVoltarTolvek");
        QCOMPARE(programs.Requests().size(), 1);
        QCOMPARE(programs.Requests().first().program, QStringLiteral("quorvix.exe"));
        QVERIFY(programs.Requests().first().arguments.isEmpty());
        QVERIFY(!programs.Requests().first().wait);
        QVERIFY(!form.isVisible());
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The copy beside the tools program wins over one in the search path.
    void voltarStartsTheMainProgramFromItsOwnFolder() {
        TempInstallation install;
        DialogRecorder dialogs;
        // A real copy is written beside the test executable, so the test stops at once if a file
        // of that name is already there rather than overwrite it.
        const QString own = QDir(QCoreApplication::applicationDirPath()).filePath("quorvix");
        QVERIFY2(!QFile::exists(own), "a quorvix beside the test program is in the way");
        QTemporaryDir searchPath;
        const QString marker = install.FilePath(QStringLiteral("iniciado.txt"));
        // The two copies write different texts into the same marker, so the marker tells which one
        // was started.
        WriteMarkerProgram(own, marker, "ao lado");
        WriteMarkerProgram(searchPath.filePath(QStringLiteral("quorvix")), marker, "no PATH");
        const QByteArray oldPath = qgetenv("PATH");
        // The search-path copy is put first in PATH, so picking it over the copy beside the
        // program would be seen.
        qputenv("PATH", QFile::encodeName(searchPath.path()) + ':' + oldPath);
        TFormInicial form;
        form.show();
        Click(form, "BitBtnVoltarTolvek");
        // PATH is restored right after the click, since the start happens during the click.
        qputenv("PATH", oldPath);
        // No ProgramRecorder is used here, so a real process runs; the marker may appear only
        // after the click returns, hence the polling for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
        // The copy beside the test program is removed before the comparison, so it is gone even
        // when the comparison fails.
        QFile::remove(own);
        QCOMPARE(ReadAll(marker), QByteArray("ao lado"));
        QVERIFY(!form.isVisible());
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void voltarWhenTheMainProgramCannotStart() {
        TempInstallation install;
        DialogRecorder dialogs;
        ProgramRecorder programs;
        // The next start fails with this message; the user sees only a plain dialog, and the
        // window stays visible so the tools remain usable.
        programs.FailNext(QStringLiteral("Programa não encontrado: quorvix.exe"));
        TFormInicial form;
        form.show();
        Click(form, "BitBtnVoltarTolvek");
        QCOMPARE(dialogs.Texts(DialogKind::Plain),
                 QStringList{QStringLiteral("Comando não pode ser executado")});
        QVERIFY(form.isVisible());
    }

    void backupOpensTheBackupWindow() {
        TempInstallation install;
        ModalRecorder windows;
        TFormInicial form;
        Click(form, "BitBtnBackup");
        // The backup window opens modally, and a backup folder exists once the click returns.
        QCOMPARE(windows.Shown(), QStringList{QStringLiteral("Trelvane::TFormBackup")});
        QVERIFY(QFileInfo(QStringLiteral("backup")).isDir());
    }

    void novaEleicaoClearsTheElection_data() { TestEngines::AddEngineRows(); }

    // Votes, shifts and the voters' marks go; everything else stays; numbering starts at 1.
    void novaEleicaoClearsTheElection() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        const bool sqlite = engine == DbEngine::SQLite;
        // 400 rows whose VOTO is hex(zeroblob(300)), 600 '0' characters turned to 'x', put roughly
        // 240 KB in votacao, enough that deleting them leaves whole free pages for the compaction
        // to remove.
        if (sqlite) // enough rows that their deletion frees whole pages
            db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) SELECT "
                    "'2024-03-05 09:00:00', 'R' || i, replace(hex(zeroblob(300)), '0', 'x'), '' "
                    "FROM n");
        // A booth still holds a voter of the old election; its row stays, holding nobody.
        db.Exec("insert into cabines (NOME, ESTADO, ELEITOR) select 'Cabine 1', 'VOTANDO', "
                "min(ID) from eleitores");
        // Printouts of the finished election: qxa is archived as Apuracao.txt and qxz as
        // Zeresima.txt, and the PDF and CSV files keep their names.
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        WriteAll(QStringLiteral("qxz"), "ZERESIMA\r\n");
        WriteAll(QStringLiteral("apuracao.pdf"), "%PDF apuracao");
        WriteAll(QStringLiteral("zeresima.pdf"), "%PDF zeresima");
        WriteAll(QStringLiteral("apuracao.csv"), "Chapa;Votos\r\n");
        const auto before = Snapshot(db);
        DialogRecorder dialogs;
        // The recorder answers the clearing question with yes; an unexpected question would be
        // listed by Unexpected.
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        ModalRecorder windows;
        // Answers the login window that the clearing raises with the administrator's credentials.
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnLimparVotos");

        QCOMPARE(dialogs.Texts(),
                 QStringList({kClearVotesQuestion, QStringLiteral("Tabelas foram limpas.")}));
        // The booth row survives the clearing, but with no voter and the state LIVRE.
        const DataSet booth = db.Select("select NOME, ESTADO, ELEITOR from cabines");
        QCOMPARE(booth.RecordCount(), 1);
        QVERIFY(booth.FieldValue("ELEITOR").isNull());
        QCOMPARE(booth.FieldByName("ESTADO"), QStringLiteral("LIVRE"));
        // The finished election's papers are moved to its archive, not deleted.
        const QString archive = QStringLiteral("backup/") + kStamp + QLatin1Char('/');
        QCOMPARE(Files(archive), QStringList({"Apuracao.txt", "Zeresima.txt", "apuracao.csv",
                                              "apuracao.pdf", "zeresima.pdf"}));
        QCOMPARE(ReadAll(archive + QStringLiteral("Apuracao.txt")), QByteArray("APURACAO\r\n"));
        QCOMPARE(ReadAll(archive + QStringLiteral("Zeresima.txt")), QByteArray("ZERESIMA\r\n"));
        QCOMPARE(ReadAll(archive + QStringLiteral("apuracao.pdf")), QByteArray("%PDF apuracao"));
        QCOMPARE(ReadAll(archive + QStringLiteral("zeresima.pdf")), QByteArray("%PDF zeresima"));
        QCOMPARE(ReadAll(archive + QStringLiteral("apuracao.csv")), QByteArray("Chapa;Votos\r\n"));
        for (const char* moved : {"apuracao.pdf", "zeresima.pdf", "apuracao.csv"})
            QVERIFY2(!QFile::exists(QLatin1String(moved)), moved);
        QVERIFY(dialogs.Unexpected().isEmpty());
        const auto after = Snapshot(db);
        // The institution, slates, poll workers, users and system tables compare equal before and
        // after; only the election tables change.
        for (const char* kept : {"instituicao", "chapas", "mesario", "usuarios", "sistema"})
            QCOMPARE(after.value(QLatin1String(kept)), before.value(QLatin1String(kept)));
        QCOMPARE(db.Select("select NOME from eleitores order by ID").RecordCount(), 3);
        QCOMPARE(db.Count("eleitores"), 3);
        // All three voters remain, each marked as not having voted.
        QCOMPARE(db.Select("select ID from eleitores where VOTOU = 'NAO'").RecordCount(), 3);
        QCOMPARE(db.Count("votacao"), 0);
        QCOMPARE(db.Count("turno"), 0);
        // qxa and qxz are gone from the installation because they were moved into the archive
        // under their new names.
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        QVERIFY(!QFile::exists(QStringLiteral("qxz")));

        db.Exec("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                "('2024-03-06 07:00:00', '', '', 'INICIADA')");
        db.Exec("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) "
                "values ('CARLA', 'ANA', 'MANHA', 'ABERTO', '2024-03-06 07:00:00', "
                "'2024-03-06 07:00:00')");
        // The first row inserted after the clearing gets ID 1 in both tables, so numbering
        // restarted instead of continuing after the deleted rows.
        QCOMPARE(db.Select("select ID from votacao").Value(0, "ID").toInt(), 1);
        QCOMPARE(db.Select("select ID from turno").Value(0, "ID").toInt(), 1);
        if (sqlite) // compacted after the commit
            QCOMPARE(db.Select("PRAGMA freelist_count").Value(0, "freelist_count").toInt(), 0);
    }

    // "Nova Eleição" and "APAGAR BANCO" archive the record of acts with the printouts; the new
    // record's first act follows the archived record's last hash.
    void clearingKeepsTheRecord_data() {
        // "Nova Eleição" runs for every engine, "APAGAR BANCO" for SQLite only, since the wipe of
        // the local file exists only there.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        for (DbEngine engine : TestEngines::All())
            TestEngines::NewRow(engine, "Nova Eleição")
                << QStringLiteral("BitBtnLimparVotos") << kClearVotesQuestion;
        TestEngines::NewRow(DbEngine::SQLite, "APAGAR BANCO")
            << QStringLiteral("BitBtnNovaEleicao") << kWipeQuestion;
    }
    void clearingKeepsTheRecord() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, button);
        QFETCH(QString, question);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        // Prepares the record of acts on the current connection and adds one act; head is the hash
        // of its last act, as verification reports it.
        ActRecord::Prepare(TConnection::New()->GetConnection());
        ActRecord::Record(ActRecord::Act::EleicaoEncerrada, QString());
        const QString head = ActRecord::Verify(TConnection::New()->GetConnection()).head;
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(question, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, button.toLatin1().constData());

        const QString archive = QStringLiteral("backup/") + kStamp + QLatin1Char('/');
        const QByteArray archived = ReadAll(archive + QStringLiteral("Ocorrencias.txt"));
        // The archived record holds the old head hash and the closing act's text, so the old chain
        // is kept with the printouts.
        QVERIFY2(archived.contains(head.toLatin1()), archived.constData());
        QVERIFY(archived.contains("Eleição encerrada"));
        const DataSet record =
            engine == DbEngine::SQLite
                ? RecordInFile(kDatabase)
                : db.Select("select ID, ANTERIOR, ATO, DETALHE from ocorrencias");
        // The new record starts with one act numbered 1 whose ANTERIOR is the old head, so the
        // chain continues across the clearing; its detail names that hash too.
        QCOMPARE(record.RecordCount(), 1);
        QCOMPARE(record.FieldByName("ID").toInt(), 1);
        QCOMPARE(record.FieldByName("ANTERIOR"), head);
        QCOMPARE(record.FieldByName("ATO"), ActRecord::Act::Ferramentas);
        QVERIFY(record.FieldByName("DETALHE").contains(head));
        QVERIFY(dialogs.Unexpected().isEmpty());
    }

    // A database made before the booth registry: the new election needs no booth table.
    void novaEleicaoWithoutTheBoothTable_data() { TestEngines::AddEngineRows(); }
    void novaEleicaoWithoutTheBoothTable() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // Without the booth table the clearing must still succeed and report as usual.
        db.Exec("drop table cabines");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        TFormInicial form;
        Click(form, "BitBtnLimparVotos");
        QCOMPARE(dialogs.Texts(),
                 QStringList({kClearVotesQuestion, QStringLiteral("Tabelas foram limpas.")}));
        QCOMPARE(db.Count("votacao"), 0);
    }

    void novaEleicaoRefusedChangesNothing() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        const auto before = Snapshot(db);
        DialogRecorder dialogs;
        // The answer is no: only the question is shown, and neither the database nor the tally
        // file changes.
        dialogs.ExpectQuestion(kClearVotesQuestion, false);
        TFormInicial form;
        Click(form, "BitBtnLimparVotos");
        QCOMPARE(dialogs.Texts(), QStringList{kClearVotesQuestion});
        QCOMPARE(Snapshot(db), before);
        QVERIFY(QFile::exists(QStringLiteral("qxa")));
    }

    void novaEleicaoFailureChangesNothing_data() { TestEngines::AddEngineRows(); }

    // The shifts refuse to go after the voters and votes were already changed: all of it is
    // undone, the printouts stay, and the user is told.
    void novaEleicaoFailureChangesNothing() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // Each engine gets a trigger that aborts any delete on turno with the message "turno
        // protegido", so the clearing fails partway, after voters and votes were changed.
        if (engine == DbEngine::SQLite)
            db.Exec("CREATE TRIGGER protege BEFORE DELETE ON turno BEGIN "
                    "SELECT RAISE(ABORT, 'turno protegido'); END");
        else
            db.Exec("CREATE TRIGGER protege BEFORE DELETE ON turno FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'turno protegido'");
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        WriteAll(QStringLiteral("qxz"), "ZERESIMA\r\n");
        const auto before = Snapshot(db);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnLimparVotos");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        // The error starts with kNotCleared and carries the database's message, so the user sees
        // both the outcome and its cause.
        QVERIFY2(errors.first().startsWith(kNotCleared), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QStringLiteral("turno protegido")),
                 qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        // Equal snapshots show that the voter and vote changes made before the failure were rolled
        // back.
        QCOMPARE(Snapshot(db), before);
        QVERIFY(QFile::exists(QStringLiteral("qxa")));
        QVERIFY(QFile::exists(QStringLiteral("qxz")));
        // The failure is written to the log as one line holding the database's message.
        QCOMPARE(LogLines().size(), 1);
        QVERIFY(LogLines().first().contains(QStringLiteral("turno protegido")));
        // The printouts stayed in place, so no archive copy of them is left behind.
        QVERIFY(!QFileInfo::exists(QStringLiteral("backup/") + kStamp));
    }

    // Two new elections prepared in one minute: each finished election keeps its own papers.
    void novaEleicaoTwiceInOneMinuteKeepsBoth() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        DialogRecorder dialogs;
        // Three yes answers are queued, one for each click; they are used in the order given.
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        dialogs.ExpectQuestion(kClearVotesQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        TFormInicial form;
        WriteAll(QStringLiteral("qxa"), "PRIMEIRA\r\n");
        WriteAll(QStringLiteral("apuracao.pdf"), "%PDF primeira");
        Click(form, "BitBtnLimparVotos");
        WriteAll(QStringLiteral("qxa"), "SEGUNDA\r\n");
        Click(form, "BitBtnLimparVotos");
        // No printout left: only the record of acts (the second new election's) is kept.
        Click(form, "BitBtnLimparVotos");

        QVERIFY(dialogs.Unexpected().isEmpty());
        // All three clearings share the pinned minute, so the folders are kStamp, kStamp-2 and
        // kStamp-3 rather than overwriting one another.
        QCOMPARE(
            QDir(QStringLiteral("backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList({kStamp, kStamp + QStringLiteral("-2"), kStamp + QStringLiteral("-3")}));
        QCOMPARE(Files(QStringLiteral("backup/") + kStamp + QStringLiteral("-3")),
                 QStringList({"Ocorrencias.txt"}));
        const QString one = QStringLiteral("backup/") + kStamp + QLatin1Char('/');
        const QString two = QStringLiteral("backup/") + kStamp + QStringLiteral("-2/");
        // The first archive holds only the two printouts of the first election and no
        // Ocorrencias.txt; Ocorrencias.txt appears from the second archive on.
        QCOMPARE(Files(one), QStringList({"Apuracao.txt", "apuracao.pdf"}));
        QCOMPARE(ReadAll(one + QStringLiteral("Apuracao.txt")), QByteArray("PRIMEIRA\r\n"));
        QCOMPARE(ReadAll(one + QStringLiteral("apuracao.pdf")), QByteArray("%PDF primeira"));
        // The second archive has no PDF: apuracao.pdf was moved by the first clearing and not
        // written again.
        QCOMPARE(Files(two), QStringList({"Apuracao.txt", "Ocorrencias.txt"}));
        QCOMPARE(ReadAll(two + QStringLiteral("Apuracao.txt")), QByteArray("SEGUNDA\r\n"));
    }

    void encerrarTodasEndsOnlyMainPrograms() {
        TempInstallation install;
        // Two processes whose names match the main program's and one whose name does not; the
        // window must end only the matching ones.
        QProcess* first = programs_->Start(programs_->MatchingName(QStringLiteral("-urna")));
        QProcess* second = programs_->Start(programs_->MatchingName(QStringLiteral("-mesa")));
        QProcess* other = programs_->Start(programs_->OtherName(QStringLiteral("-urna")));
        for (QProcess* process : {first, second, other})
            QCOMPARE(process->state(), QProcess::Running);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kEndAllQuestion, true);

        TFormInicial form;
        Click(form, "BitBtnLimparVotos1");

        QCOMPARE(dialogs.Texts(),
                 QStringList({kEndAllQuestion, QStringLiteral("Todas Tolveks foram fechadas.")}));
        // No matching process is left, and both were killed rather than asked to quit, which shows
        // as CrashExit once they finish.
        QCOMPARE(MainProgramProcesses::CountRunning(), 0);
        for (QProcess* process : {first, second}) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitStatus(), QProcess::CrashExit);
        }
        // The process with another name keeps running.
        QCOMPARE(other->state(), QProcess::Running);
    }

    void encerrarTodasRefusedEndsNothing() {
        TempInstallation install;
        QProcess* booth = programs_->Start(programs_->MatchingName(QStringLiteral("-urna")));
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kEndAllQuestion, false);
        TFormInicial form;
        Click(form, "BitBtnLimparVotos1");
        QCOMPARE(dialogs.Texts(), QStringList{kEndAllQuestion});
        // Enter answers "Não".
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        QCOMPARE(booth->state(), QProcess::Running);
        QCOMPARE(MainProgramProcesses::CountRunning(), 1);
    }

    void destructiveActionsNeedTheAdministrator_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        // An empty user means the login window is closed, which answers "Cancelar".
        QTest::addColumn<QString>("user"); // empty: the window is closed
        QTest::addColumn<QString>("password");
        const QList<QPair<const char*, QString>> actions = {
            {"BitBtnLimparVotos", kClearVotesQuestion}, {"BitBtnNovaEleicao", kWipeQuestion}};
        for (DbEngine engine : TestEngines::All()) {
            // Each engine gets both destructive actions, minus the wipe on MariaDB, and three
            // login cases for each.
            for (const auto& [button, question] : actions) {
                // The wipe works on the SQLite file only.
                if (engine == DbEngine::MariaDB && QLatin1String(button) == "BitBtnNovaEleicao")
                    continue;
                // Builds a row named after engine, button and case and fills the first three
                // columns; the caller appends the user and password.
                const auto row = [&](const char* name) -> QTestData& {
                    return QTest::newRow(TestEngines::RowName(engine, QLatin1String(button) +
                                                                          QLatin1String(", ") +
                                                                          QLatin1String(name)))
                           << engine << QString::fromLatin1(button) << question;
                };
                // ADMIN with a password that does not match, so the login itself is refused.
                row("wrong password") << "ADMIN"
                                      << "Admin";
                // PROFESSOR's password is right, but the user has level 1, so the confirmation
                // still fails.
                row("level 1 user") << "PROFESSOR"
                                    << "aula";
                row("window closed") << QString() << QString();
            }
        }
    }

    // Without the administrator's login name and password nothing happens; a wrong pair is told
    // as the login tells it.
    void destructiveActionsNeedTheAdministrator() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, user);
        QFETCH(QString, password);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // The password is stored as EncryptMD5 produces it, so "aula" matches and only the user's
        // level refuses the action.
        db.Exec(QStringLiteral("insert into usuarios (NOME, USUARIO, SENHA, NIVEL) values "
                               "('PROFESSOR', 'PROFESSOR', :SENHA, '1')"),
                {{QStringLiteral("SENHA"), TFilesEDCrypt::New()->EncryptMD5("aula")}});
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        const auto before = Snapshot(db);
        const QByteArray file = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(question, true);
        ModalRecorder windows;
        QStringList asked;
        // No user: "Cancelar".
        ConfirmAsAdministrator(windows, user, password, &asked);

        TFormInicial form;
        Click(form, button.toLatin1().constData());

        // The login is asked exactly once: a wrong answer is not retried.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        // A wrong pair is reported in an information dialog; a closed login window shows nothing
        // further.
        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 user.isEmpty() ? QStringList()
                                : QStringList{QStringLiteral("Usuário ou Senha Inválidos!")});
        QVERIFY(dialogs.Texts(DialogKind::Error).isEmpty());
        QCOMPARE(Snapshot(db), before);
        // Besides equal snapshots, the database file's bytes are unchanged, and the backup folder
        // holds nothing.
        QCOMPARE(ReadAll(kDatabase), file);
        QVERIFY(QFile::exists(QStringLiteral("qxa")));
        QVERIFY(QDir(QStringLiteral("backup"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void initialPasswordConfirmsNothing_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "Nova Eleição")
                << QStringLiteral("BitBtnLimparVotos") << kClearVotesQuestion;
            // The wipe works on the SQLite file only.
            if (engine == DbEngine::SQLite)
                TestEngines::NewRow(engine, "APAGAR BANCO")
                    << QStringLiteral("BitBtnNovaEleicao") << kWipeQuestion;
        }
    }

    // The initial password is the administrator's, yet anyone may know it: it confirms nothing,
    // and the warning says where to change it.
    void initialPasswordConfirmsNothing() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, button);
        QFETCH(QString, question);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // The administrator's password is set to the initial one, so the correct login below is
        // still refused.
        db.ChangeAdminPassword(QStringLiteral("admin"));
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        const auto before = Snapshot(db);
        const QByteArray file = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(question, true);
        ModalRecorder windows;
        QStringList asked;
        ConfirmAsAdministrator(windows, QStringLiteral("ADMIN"), QStringLiteral("admin"), &asked);

        TFormInicial form;
        Click(form, button.toLatin1().constData());

        QCOMPARE(asked.size(), 1);
        // After the question comes only the warning kInitialPasswordRefused, shown as a warning
        // dialog; nothing is changed or archived.
        QCOMPARE(dialogs.Texts(), QStringList({question, kInitialPasswordRefused}));
        QCOMPARE(dialogs.Dialogs().last().kind, DialogKind::Warning);
        QCOMPARE(Snapshot(db), before);
        QCOMPARE(ReadAll(kDatabase), file);
        QVERIFY(QFile::exists(QStringLiteral("qxa")));
        QVERIFY(QDir(QStringLiteral("backup"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void wipeArchivesAndStartsAfresh_data() {
        // The wipe runs with and without printouts, since the archive must be made in both cases.
        QTest::addColumn<bool>("printouts");
        QTest::newRow("with printouts") << true;
        QTest::newRow("without printouts") << false;
    }

    void wipeArchivesAndStartsAfresh() {
        QFETCH(bool, printouts);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // A snapshot of the database before the wipe, which the archived copy must match.
        const auto before = SnapshotOfFile(kDatabase);
        if (printouts) {
            WriteAll(QStringLiteral("qxa"), "APURACAO DA ELEICAO\r\n");
            WriteAll(QStringLiteral("qxz"), "ZERESIMA DA ELEICAO\r\n");
            WriteAll(QStringLiteral("apuracao.pdf"), "%PDF apuracao");
            WriteAll(QStringLiteral("zeresima.pdf"), "%PDF zeresima");
            WriteAll(QStringLiteral("apuracao.csv"), "Chapa;Votos\r\n");
        }
        // A file in img and one in a subfolder of img: the wipe removes only the files directly in
        // img.
        QVERIFY(QDir().mkpath(QStringLiteral("img/antigas")));
        WriteAll(QStringLiteral("img/CHAPA AZUL.png"), "png");
        WriteAll(QStringLiteral("img/antigas/guardada.png"), "png");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");

        QCOMPARE(dialogs.Texts(),
                 QStringList({kWipeQuestion, QStringLiteral("Banco está pronto para começar "
                                                            "uma nova eleição.")}));
        const QString archive = QStringLiteral("backup/") + kStamp;
        // Names in Files order: uppercase first, then lowercase by name.
        const QStringList expected = printouts ? QStringList{"Apuracao.txt",
                                                             "Zeresima.txt",
                                                             "apuracao.csv",
                                                             "apuracao.pdf",
                                                             "eleicao-finalizada.sqlite",
                                                             "zeresima.pdf"}
                                               : QStringList{"eleicao-finalizada.sqlite"};
        QCOMPARE(Files(archive), expected);
        // The archive holds the voters and the votes: its owner's alone.
        QCOMPARE(FileMode(QStringLiteral("backup")), 0700);
        QCOMPARE(FileMode(archive), 0700);
        for (const QString& name : expected)
            QCOMPARE(FileMode(archive + QLatin1Char('/') + name), 0600);
        QCOMPARE(FileMode(kDatabase), 0600);
        const QString archived = archive + QStringLiteral("/eleicao-finalizada.sqlite");
        // The archived copy passes SQLite's integrity check and holds the same data as before the
        // wipe.
        QCOMPARE(IntegrityCheck(archived), QStringLiteral("ok"));
        QCOMPARE(SnapshotOfFile(archived), before);
        if (printouts) {
            QCOMPARE(ReadAll(archive + QStringLiteral("/Apuracao.txt")),
                     QByteArray("APURACAO DA ELEICAO\r\n"));
            QCOMPARE(ReadAll(archive + QStringLiteral("/Zeresima.txt")),
                     QByteArray("ZERESIMA DA ELEICAO\r\n"));
            QCOMPARE(ReadAll(archive + QStringLiteral("/apuracao.pdf")),
                     QByteArray("%PDF apuracao"));
            QCOMPARE(ReadAll(archive + QStringLiteral("/zeresima.pdf")),
                     QByteArray("%PDF zeresima"));
            QCOMPARE(ReadAll(archive + QStringLiteral("/apuracao.csv")),
                     QByteArray("Chapa;Votos\r\n"));
            for (const char* moved : {"apuracao.pdf", "zeresima.pdf", "apuracao.csv"})
                QVERIFY2(!QFile::exists(QLatin1String(moved)), moved);
        }
        // The template's tables, and the new record's first act: the wipe itself.
        QCOMPARE(SnapshotOfFile(kDatabase), SnapshotOfFile(QStringLiteral("void.sqlite")));
        const DataSet record = RecordInFile(kDatabase);
        QCOMPARE(record.RecordCount(), 1);
        QVERIFY(record.FieldByName("DETALHE").startsWith(QStringLiteral("APAGAR BANCO")));
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        QVERIFY(!QFile::exists(QStringLiteral("qxz")));
        // img holds no files directly, yet its subfolder's file remains.
        QVERIFY(Files(QStringLiteral("img")).isEmpty());
        QVERIFY(QFile::exists(QStringLiteral("img/antigas/guardada.png")));
    }

    // The archived election is a rebuilt file: its pages do not keep the order of the votes.
    void wipeArchiveIsRebuilt() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // 100 votes inserted out of key order, so the live file's pages are out of key order, as
        // the next check confirms.
        ElectionSeed::AddVotesOutOfOrder(db, 100);
        // The administrator's password is changed from the initial one, which would otherwise
        // refuse the confirmation.
        db.ChangeAdminPassword();
        QVERIFY(!PageLayout::OutOfKeyOrder(kDatabase).isEmpty());
        const auto before = SnapshotOfFile(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");
        const QString archived =
            QStringLiteral("backup/") + kStamp + QStringLiteral("/eleicao-finalizada.sqlite");
        QCOMPARE(SnapshotOfFile(archived), before);
        // The archive holds the same data as the live file, but its pages are in key order, so it
        // is a rebuilt file and not a byte copy.
        QCOMPARE(PageLayout::OutOfKeyOrder(archived), QStringList());
    }

    // With MariaDB configured, "APAGAR BANCO" archives the server's election and empties its
    // tables down to the template's rows; the local file, which the election does not use, stays.
    void wipeOnTheServer() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // A booth busy with a voter on the server, which the wipe must leave free.
        db.Exec("insert into cabines (NOME, ESTADO, ELEITOR) values ('CABINE 1', 'VOTANDO', 1)");
        // A local file made from the template; the wipe must leave its bytes as they are.
        QVERIFY(QFile::copy(QStringLiteral("void.sqlite"), kDatabase));
        const QByteArray stale = ReadAll(kDatabase);
        const auto before = Snapshot(db);
        WriteAll(QStringLiteral("qxa"), "APURACAO DA ELEICAO\r\n");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");

        const QString archive = QStringLiteral("backup/") + kStamp;
        const QString archived = archive + QStringLiteral("/eleicao-finalizada.sqlite");
        // The final message adds, to kReadyForNewElection, the server database's name, the server
        // address and the path of the archived copy.
        QCOMPARE(dialogs.Texts(),
                 QStringList({kWipeQuestion,
                              kReadyForNewElection +
                                  QStringLiteral("\r\rAs tabelas da eleição do banco \"") +
                                  db.Name() + QStringLiteral("\" do servidor ") + ServerAddress() +
                                  QStringLiteral(" foram esvaziadas; sua cópia está em \"") +
                                  archived + QStringLiteral("\".")}));
        QCOMPARE(Files(archive), QStringList({"Apuracao.txt", "eleicao-finalizada.sqlite"}));
        // The archive is a SQLite file holding the server's data; AsWritten brings both snapshots
        // to one form so they can be compared.
        QCOMPARE(AsWritten(SnapshotOfFile(archived)), AsWritten(before));
        QCOMPARE(FileMode(archived), 0600);
        QCOMPARE(PageLayout::OutOfKeyOrder(archived), QStringList());
        // The template's rows, and nothing else.
        QCOMPARE(AsWritten(Snapshot(db)), SnapshotOfFile(QStringLiteral("void.sqlite")));
        QCOMPARE(db.Select("select ESTADO from cabines").FieldByName(QStringLiteral("ESTADO")),
                 QStringLiteral("LIVRE"));
        db.Exec("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                "('1A', 'NOVO', '1', '1', 'NAO')");
        // A new voter gets ID 1, so the server's numbering was restarted.
        QCOMPARE(db.Select("select ID from eleitores").FieldByName(QStringLiteral("ID")),
                 QStringLiteral("1"));
        QCOMPARE(ReadAll(kDatabase), stale);
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
    }

    // A server database that cannot be read is neither archived nor emptied.
    void wipeOnTheServerThatCannotBeRead() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // Without the sistema table the server database cannot be read, so the wipe stops before
        // archiving.
        db.Exec("drop table sistema");
        WriteAll(QStringLiteral("qxa"), "APURACAO DA ELEICAO\r\n");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("O banco de dados do servidor não pôde ser lido")),
                 qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("Nada foi apagado.")));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        // FillElection's 3 voters, 4 votes and 2 slates are all still there, and the tally file is
        // unchanged.
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 3);
        QCOMPARE(db.Count(QStringLiteral("votacao")), 4);
        QCOMPARE(db.Count(QStringLiteral("chapas")), 2);
        QCOMPARE(ReadAll(QStringLiteral("qxa")), QByteArray("APURACAO DA ELEICAO\r\n"));
        // The backup folder holds neither files nor subfolders, so no partial archive was left.
        QVERIFY(Files(QStringLiteral("backup")).isEmpty());
        QVERIFY(
            QDir(QStringLiteral("backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // The second wipe of the minute keeps the first one's archive.
    void twoWipesInOneMinute() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        const auto first = SnapshotOfFile(kDatabase);
        WriteAll(QStringLiteral("qxa"), "PRIMEIRA\r\n");
        DialogRecorder dialogs;
        // Two yes answers, one for each wipe.
        dialogs.ExpectQuestion(kWipeQuestion, true);
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);
        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");
        // The next election on the fresh database, its administrator's password changed again.
        ExecOnFile(kDatabase, {QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, "
                                              "VOTOU) values ('3C', 'DIEGO', '2001', '4', 'SIM')"),
                               QStringLiteral("update usuarios set SENHA = '") +
                                   TFilesEDCrypt::New()->EncryptMD5(TestDatabase::AdminPassword) +
                                   QStringLiteral("' where ID = 1")});
        const auto second = SnapshotOfFile(kDatabase);
        WriteAll(QStringLiteral("qxa"), "SEGUNDA\r\n");

        Click(form, "BitBtnNovaEleicao");

        // Both queued answers were used.
        QVERIFY(dialogs.PendingQuestions().isEmpty());
        QCOMPARE(dialogs.Texts(DialogKind::Information).size(), 2);
        QCOMPARE(QDir(QStringLiteral("backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({kStamp, kStamp + QStringLiteral("-2")}));
        const QString one = QStringLiteral("backup/") + kStamp + QLatin1Char('/');
        const QString two = QStringLiteral("backup/") + kStamp + QStringLiteral("-2/");
        // Each archive holds the database as it was before its own wipe: the first the seeded
        // election, the second the one with the added voter.
        QCOMPARE(SnapshotOfFile(one + QStringLiteral("eleicao-finalizada.sqlite")), first);
        QCOMPARE(SnapshotOfFile(two + QStringLiteral("eleicao-finalizada.sqlite")), second);
        // The two snapshots differ, so each comparison above proves its own archive.
        QVERIFY(first != second);
        QCOMPARE(ReadAll(one + QStringLiteral("Apuracao.txt")), QByteArray("PRIMEIRA\r\n"));
        QCOMPARE(ReadAll(two + QStringLiteral("Apuracao.txt")), QByteArray("SEGUNDA\r\n"));
    }

    // A refused wipe leaves no trace, not even an empty archive folder.
    void wipeRefusedChangesNothing() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        QVERIFY(QDir().mkpath(QStringLiteral("img")));
        WriteAll(QStringLiteral("img/CHAPA AZUL.png"), "png");
        // A running booth must keep running when the wipe is refused.
        QProcess* booth = programs_->Start(programs_->MatchingName(QStringLiteral("-urna")));
        const QByteArray database = ReadAll(kDatabase);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, false);
        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");
        QCOMPARE(dialogs.Texts(), QStringList{kWipeQuestion});
        // Not even the backup folder is created when the answer is no.
        QVERIFY(!QFileInfo::exists(QStringLiteral("backup")));
        QCOMPARE(ReadAll(kDatabase), database);
        QVERIFY(QFile::exists(QStringLiteral("qxa")));
        QVERIFY(QFile::exists(QStringLiteral("img/CHAPA AZUL.png")));
        QCOMPARE(booth->state(), QProcess::Running);
    }

    void wipeKeepsEverythingWhenItCannotArchive_data() {
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<QString>("reason");
        // Not even the administrator's password can be checked on it.
        QTest::newRow("database unreadable")
            << QByteArray("isto não é um banco de dados, mas é tudo o que a escola tem") << true
            << QStringLiteral("Nada foi alterado.");
        // The seeded database stays, but the template file is removed; the error names the missing
        // file.
        QTest::newRow("template missing")
            << QByteArray() << false << QStringLiteral("\"void.sqlite\" não foi encontrado");
    }

    // The database goes only once its archive copy reads back as a database.
    void wipeKeepsEverythingWhenItCannotArchive() {
        QFETCH(QByteArray, database);
        QFETCH(bool, withTemplate);
        QFETCH(QString, reason);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // An empty value keeps the seeded database file as it is.
        if (!database.isEmpty())
            WriteAll(kDatabase, database);
        if (!withTemplate)
            QVERIFY(QFile::remove(QStringLiteral("void.sqlite")));
        const QByteArray current = ReadAll(kDatabase);
        WriteAll(QStringLiteral("qxa"), "APURACAO\r\n");
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");

        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        // The database bytes, the tally file and the empty backup folder are as before, and one
        // log line records the failure.
        QCOMPARE(ReadAll(kDatabase), current);
        QCOMPARE(ReadAll(QStringLiteral("qxa")), QByteArray("APURACAO\r\n"));
        QVERIFY(QDir(QStringLiteral("backup"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
        QCOMPARE(LogLines().size(), 1);
    }

    // A booth writing the database is ended, and really gone, before the archive is made.
    void wipeEndsTheMainProgramsFirst() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        FillElection(db);
        // A booth started with WriterProgram on the database file; it prints "pronto" once it is
        // ready.
        QProcess* booth = programs_->Start(programs_->MatchingName(QStringLiteral("-urna")),
                                           WriterProgram(), {install.FilePath(kDatabase)});
        // Waits up to 60 seconds for that line, so the writer is running before the click.
        QVERIFY(booth->waitForReadyRead(60000));
        QCOMPARE(booth->readLine(), QByteArray("pronto\n"));
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(kWipeQuestion, true);
        ModalRecorder windows;
        ConfirmAsAdministrator(windows);

        TFormInicial form;
        Click(form, "BitBtnNovaEleicao");

        // No main program is left running after the wipe.
        QCOMPARE(MainProgramProcesses::CountRunning(), 0);
        QCOMPARE(dialogs.Texts(DialogKind::Information), QStringList{kReadyForNewElection});
        const QString archived =
            QStringLiteral("backup/") + kStamp + QStringLiteral("/eleicao-finalizada.sqlite");
        QCOMPARE(IntegrityCheck(archived), QStringLiteral("ok"));
        // Exactly one first letter among the votes, and sistema's COD must equal that letter, a
        // colon and the vote count, so the archive holds one state as the writer left it.
        const QStringList letters = FileColumn(
            archived, "select distinct substr(VOTO, 1, 1) from votacao where SITUACAO = ''");
        QCOMPARE(letters.size(), 1);
        const QStringList count = FileColumn(archived, "select count(*) from votacao");
        QCOMPARE(FileColumn(archived, "select COD from sistema"),
                 QStringList{letters.first() + QLatin1Char(':') + count.first()});
        // The live database has been replaced by the template's contents.
        QCOMPARE(SnapshotOfFile(kDatabase), SnapshotOfFile(QStringLiteral("void.sqlite")));
        QVERIFY(booth->waitForFinished(60000));
        // The booth finished by being killed, shown as CrashExit.
        QCOMPARE(booth->exitStatus(), QProcess::CrashExit);
    }

private:
    // Created in init and dropped in cleanup, so every test starts with no fake main programs
    // running.
    std::unique_ptr<FakeMainPrograms> programs_;
};

QTEST_MAIN(TestToolsWindow)
#include "tst_toolswindow.moc"
