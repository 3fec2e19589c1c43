/*
 * Tests voter import at two levels: TVoterFile::Parse and Load turning CSV bytes into TVoterLine
 * records, and the TFormImportacao window that checks the file, asks for confirmation, clears the
 * voter table and hands the voters to a TVoterImportThread worker that inserts them and reports
 * Progress. Each window test builds a TempInstallation and a TestDatabase, often once per engine
 * row, writes a file, scripts dialog answers through DialogRecorder, and compares the table before
 * and after. OnWorkerPosition hooks the worker's Progress signal through ImportStarting, so a test
 * can act while the worker stands at a chosen voter: cancel, count rows or hold it. Dialog and
 * status texts are compared word for word, so changing a message in the form or the parser means
 * changing the expected strings here too.
 */
#include "admin/FormInicial.h"
#include "admin/import/FormImportacao.h"
#include "admin/import/VoterFile.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "forms/HelpDocuments.h"
#include "rules/NewElection.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

// The question DialogRecorder must see before the table is cleared; ExpectQuestion matches on this
// exact text, so any wording change in the form makes every test that expects it fail.
const QString Confirmation =
    QStringLiteral("Ao iniciar a importação, os registros que estiverem na tabela de eleitores "
                   "serão apagados e substituidos por essa nova importação.\n\nDeseja continuar?");
// The three final status texts: Completed when the import ran to the end, Cancelled after the
// user's cancel, Stopped after a failure or an election found in progress.
const QString Completed = QStringLiteral("Importação concluída!");
const QString Cancelled = QStringLiteral("Importação cancelada!");
const QString Stopped = QStringLiteral("Importação interrompida!");
// Byte-order mark put before some files so the tests cover files that start with one; the parser
// must still find the same voters.
const QByteArray Bom("\xEF\xBB\xBF");

// Joins the lines with CR LF and adds one more after the last line, as spreadsheet exports do:
// {"A","B"} becomes "A\r\nB\r\n", encoded as UTF-8.
QByteArray Crlf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Writes the bytes into the temporary installation and returns the full path; a failed open or a
// short write ends the whole run with qFatal, so no test goes on against a missing or partial
// file.
QString WriteFile(const TempInstallation& install, const QString& name, const QByteArray& bytes) {
    const QString path = install.FilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file of `count` voters of class "3A" named ALUNO 1, ALUNO 2...
QByteArray Generated(int count) {
    QStringList lines{QStringLiteral("SERIE;NOME;RA;DIGITO")};
    // Worked lines: voter 1 is "3A;ALUNO 1;50001;1" and voter 10 is "3A;ALUNO 10;50010;0", since
    // DIGITO is i % 10; the cancel test compares table rows against exactly these values.
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("3A;ALUNO %1;%2;%3").arg(i).arg(50000 + i).arg(i % 10);
    return Crlf(lines);
}

// Dumps the voter table in ID order as "ID|SERIE|NOME|RA|DIGITO|VOTOU" strings, so one QCOMPARE
// checks values, order, the renumbered IDs and the VOTOU default together.
QStringList Rows(TestDatabase& db) {
    QStringList rows;
    DataSet data =
        db.Select(QStringLiteral("select ID, SERIE, NOME, RA, DIGITO, VOTOU from eleitores "
                                 "order by ID"));
    for (int row = 0; row < data.RecordCount(); ++row) {
        QStringList fields;
        for (const QString& field :
             {QStringLiteral("ID"), QStringLiteral("SERIE"), QStringLiteral("NOME"),
              QStringLiteral("RA"), QStringLiteral("DIGITO"), QStringLiteral("VOTOU")})
            fields << data.Value(row, field).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Two old voters marked as having voted ('SIM'); they show whether an import replaced the list
// (IDs restart at 1, VOTOU 'NAO') or left the table as it was.
void SeedVoters(TestDatabase& db) {
    for (const QString& name : {QStringLiteral("ANTIGO UM"), QStringLiteral("ANTIGO DOIS")})
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('9Z', :NOME, '1', '1', 'SIM')"),
                {{QStringLiteral("NOME"), name}});
}

// Adds one votacao row per event with the given SITUACAO and blank RA and VOTO; "INICIADA" alone
// stands for a running election and "INICIADA" then "ENCERRADA" for a closed one.
void AddEvents(TestDatabase& db, const QStringList& events) {
    for (const QString& event : events)
        db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                               "values ('2024-05-10 08:00:00', '', '', :S)"),
                {{QStringLiteral("S"), event}});
}

// Runs `hook` on the worker thread right after it handled voter number `position`.
void OnWorkerPosition(TFormImportacao& form, int position,
                      std::function<void(TVoterImportThread*)> hook) {
    // ImportStarting is emitted with each new worker; connecting to it on the form is what lets
    // the hook reach a worker that does not exist yet when the test sets things up.
    QObject::connect(&form, &TFormImportacao::ImportStarting, &form,
                     [position, hook](TVoterImportThread* worker) {
                         // Long lists report many voters at a time: the first report at or
                         // past the position.
                         auto reached = std::make_shared<bool>(false);
                         // DirectConnection runs the hook on the worker thread inside the Progress
                         // emit, so the worker does not go on until the hook returns; hooks that
                         // call into the window with BlockingQueuedConnection therefore act while
                         // the worker stands at a known voter.
                         QObject::connect(
                             worker, &TVoterImportThread::Progress, worker,
                             [position, hook, worker, reached](int current) {
                                 // The shared flag makes the hook fire once per worker: with
                                 // reports of 1, 2, 3... and position 10 it fires at 10; with
                                 // reports every few hundred voters it fires at the first report
                                 // at or past 10 and never again.
                                 if (current >= position && !*reached) {
                                     *reached = true;
                                     hook(worker);
                                 }
                             },
                             Qt::DirectConnection);
                     });
}

} // namespace

class TestVoterImport : public QObject {
    Q_OBJECT

private:
    // Owns a fresh form for one test and finds its widgets by object name; renaming Edit1, Label2
    // or ProgressBar1 in the form makes these lookups return null.
    struct Window {
        TFormImportacao form;
        QLineEdit* FileEdit() { return form.findChild<QLineEdit*>(QStringLiteral("Edit1")); }
        QLabel* StatusLabel() { return form.findChild<QLabel*>(QStringLiteral("Label2")); }
        QProgressBar* Progress() {
            return form.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        }
        // Clicks "Iniciar" and waits for the final status.
        bool Run() {
            // Returns false when StartImport left no import running (no file, a refused file, a
            // "Não" answer, an election in progress); otherwise waits up to a minute for
            // ImportEnded.
            QSignalSpy ended(&form, &TFormImportacao::ImportEnded);
            form.StartImport();
            if (!form.IsImporting())
                return false;
            return ended.wait(60000);
        }
    };

private Q_SLOTS:
    // Sets the form's status pause to zero before any test runs, so imports here do not wait on
    // it.
    void initTestCase() { TFormImportacao::SetStatusPauseMs(0); }

    // The file is read whole and checked before anything else happens.
    void readsSpreadsheetExports_data();
    void readsSpreadsheetExports();
    void votersOutliveTheirFile();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void sampleFileIsShipped();

    // Each window test runs once per database engine row; the row supplies the "engine" value the
    // test fetches.
    void importsFileThroughWindow_data() { TestEngines::AddEngineRows(); }
    void importsFileThroughWindow();
    void readsWindows1252Export_data() { TestEngines::AddEngineRows(); }
    void readsWindows1252Export();
    void brokenFileLeavesTableUnchanged_data() { TestEngines::AddEngineRows(); }
    void brokenFileLeavesTableUnchanged();
    void titleOnlyEmptiesTable_data() { TestEngines::AddEngineRows(); }
    void titleOnlyEmptiesTable();
    // Builds its own engine rows, as it also needs the voter count and the refused voters per row.
    void refusedInsertIsReportedOnce_data();
    void refusedInsertIsReportedOnce();
    void insertsAreCommittedInBatches_data() { TestEngines::AddEngineRows(); }
    void insertsAreCommittedInBatches();
    void cancelKeepsInsertedVoters_data() { TestEngines::AddEngineRows(); }
    void cancelKeepsInsertedVoters();
    void closingDuringImportCancelsIt_data() { TestEngines::AddEngineRows(); }
    void closingDuringImportCancelsIt();
    void clearingFailureStartsNoWorker_data() { TestEngines::AddEngineRows(); }
    void clearingFailureStartsNoWorker();
    void workerFailureIsReported();
    void startDuringImportIsRefused();
    void cancelBeforeClearingChangesNothing();
    void refusedFromStartUntilNewElection_data();
    void refusedFromStartUntilNewElection();
    void electionStartedDuringImportStopsIt_data() { TestEngines::AddEngineRows(); }
    void electionStartedDuringImportStopsIt();
    void noFileOrNoAnswerChangesNothing();
    void chooserOpensOnSampleFolder();
    void linkOpensTutorials();
    void windowAsDesigned();
    void openedFromStartMenu();
};

// Each row pairs raw file bytes with the voters expected from them; the first line of every file
// is the title and is never a voter.
void TestVoterImport::readsSpreadsheetExports_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // SERIE|NOME|RA|DIGITO per voter

    // The first five rows differ only in line endings, byte-order mark, trailing blank lines and
    // title text, so all must give these same two voters.
    const QStringList two{QStringLiteral("1A|ANA|11|5"), QStringLiteral("PF|BETO|22|X")};
    QTest::newRow("CR LF with byte-order mark")
        << Bom + QByteArray("SERIE;NOME;RA;DIGITO\r\n1A;ANA;11;5\r\nPF;BETO;22;X\r\n") << two;
    QTest::newRow("LF, no final line break")
        << QByteArray("SERIE;NOME;RA;DIGITO\n1A;ANA;11;5\nPF;BETO;22;X") << two;
    QTest::newRow("CR alone") << QByteArray("SERIE;NOME;RA;DIGITO\r1A;ANA;11;5\rPF;BETO;22;X\r")
                              << two;
    // Empty lines and lines of bare separators after the last voter are dropped, while an empty
    // line between voters is refused (see refusesBrokenFiles).
    QTest::newRow("trailing empty lines and bare separators")
        << QByteArray("SERIE;NOME;RA;DIGITO\r\n1A;ANA;11;5\r\nPF;BETO;22;X\r\n;;;\r\n\r\n\r\n")
        << two;
    QTest::newRow("title line skipped whatever it holds")
        << QByteArray("qualquer coisa\n1A;ANA;11;5\nPF;BETO;22;X\n") << two;
    // Inside quotes a ';' is part of the value and a doubled quote stands for one quote, so NOME
    // becomes SILVA; ANA "ANINHA".
    QTest::newRow("quoted fields") << QByteArray("S;N;R;D\r\n\"1A\";\"SILVA; ANA \"\"ANINHA\"\"\";"
                                                 "\"11\";\"5\"\r\n")
                                   << QStringList{QStringLiteral("1A|SILVA; ANA \"ANINHA\"|11|5")};
    QTest::newRow("fields after the fourth ignored")
        << QByteArray("S;N;R;D;E\n1A;ANA;11;5;extra;mais\n")
        << QStringList{QStringLiteral("1A|ANA|11|5")};
    // No trimming or case change: the leading blank in " 1a", the padded name, the zero in "011"
    // and a DIGITO of one blank all survive.
    QTest::newRow("values as read: blanks and case kept")
        << QByteArray("S;N;R;D\n 1a;  Ana Maria ;011; \n")
        << QStringList{QStringLiteral(" 1a|  Ana Maria |011| ")};
    QTest::newRow("UTF-8 accents")
        << Bom + QStringLiteral("S;N;R;D\r\n2B;JOÃO CONCEIÇÃO;7;0\r\n").toUtf8()
        << QStringList{QStringLiteral("2B|JOÃO CONCEIÇÃO|7|0")};
    // A file saved in Windows-1252 has no mark to tell its encoding, yet must come out as the text
    // expected here.
    QTest::newRow("Windows-1252") << QByteArray(
                                         "S;N;R;D\r\n2B;JO\xC3O CONCEI\xC7\xC3O \x96 \x80;7;0\r\n")
                                  << QStringList{QStringLiteral("2B|JOÃO CONCEIÇÃO – €|7|0")};
    // Empty fields become empty strings, still four fields, so the line is not taken as short.
    QTest::newRow("empty fields") << QByteArray("S;N;R;D\n1A;ANA;;\n")
                                  << QStringList{QStringLiteral("1A|ANA||")};
}

void TestVoterImport::readsSpreadsheetExports() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    // Parse takes bytes and throws on a broken file; these rows are all valid, so any throw fails
    // the test.
    const TVoterFile file = TVoterFile::Parse(bytes);
    QStringList voters;
    for (const TVoterLine& voter : file.Voters()) {
        voters << QStringList{voter.SERIE, voter.NOME, voter.RA, voter.DIGITO}.join(u'|');
        // An empty field must reach the database as '' and never as NULL.
        QVERIFY(!voter.DIGITO.isNull());
        // DIGITO is the last field, so it is the one that would keep the CR of a CR LF ending if
        // the line split missed it.
        QVERIFY(!voter.DIGITO.endsWith(u'\r'));
    }
    QCOMPARE(voters, expected);
    QCOMPARE(file.Voters().constFirst().line, 2);
}

// A long list's fields are slices of the file's text, not copies: the lines keep that text alive
// wherever they go, and a field the file writes with quotes is a text of its own.
void TestVoterImport::votersOutliveTheirFile() {
    QList<TVoterLine> voters;
    {
        const TVoterFile file = TVoterFile::Parse(
            QByteArray("S;N;R;D\r\n1A;ANA LIMA;11;5\r\n1B;\"SILVA \"\"BETO\"\"\";22;X\r\n"));
        // The file goes out of scope after this copy; only the list remains, so its fields must
        // stay readable through each line's source.
        voters = file.Voters();
    }
    QCOMPARE(voters.size(), 2);
    // source keeps the file's decoded text alive; a null source would leave the sliced fields
    // pointing at freed text.
    QVERIFY(voters.at(0).source);
    const QString& text = *voters.at(0).source;
    // A field counts as a slice when its characters lie inside the source text's buffer, so the
    // test proves a view without comparing any values.
    const auto inText = [&](const QString& field) {
        return field.constData() >= text.constData() &&
               field.constData() < text.constData() + text.size();
    };
    QVERIFY(inText(voters.at(0).NOME));
    QVERIFY(inText(voters.at(1).RA));
    // The quoted NOME held doubled quotes, so its value had to be built anew and lies outside the
    // file text, while RA on the same line is still a slice.
    QVERIFY(!inText(voters.at(1).NOME));
    QCOMPARE(
        QStringList({voters.at(0).SERIE, voters.at(0).NOME, voters.at(0).RA, voters.at(0).DIGITO}),
        QStringList({QStringLiteral("1A"), QStringLiteral("ANA LIMA"), QStringLiteral("11"),
                     QStringLiteral("5")}));
    QCOMPARE(voters.at(1).NOME, QStringLiteral("SILVA \"BETO\""));
    QCOMPARE(voters.at(1).DIGITO, QStringLiteral("X"));
}

// Each row pairs a broken file with the exact message; every message ends with the closing
// sentence saying the voter list was not changed.
void TestVoterImport::refusesBrokenFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString fix = QStringLiteral(
        "\n\nCorrija o arquivo e tente novamente. A lista de eleitores não foi alterada.");
    QTest::newRow("short line mid-file")
        << QByteArray("S;N;R;D\r\n1A;ANA;1;1\r\n1A;BETO;2\r\n1A;CAIO;3;3\r\n")
        << QStringLiteral("A linha 3 do arquivo tem menos de quatro campos separados por \";\" "
                          "(SERIE;NOME;RA;DIGITO).") +
               fix;
    QTest::newRow("empty line mid-file")
        << QByteArray("S;N;R;D\n1A;ANA;1;1\n\n1A;CAIO;3;3\n")
        << QStringLiteral("A linha 3 do arquivo está em branco.") + fix;
    QTest::newRow("quote never closed")
        << QByteArray("S;N;R;D\n1A;ANA;1;1\n1A;\"BETO;2;2\n1A;CAIO;3;3\n")
        << QStringLiteral("A linha 3 do arquivo abre aspas (\") que não são fechadas.") + fix;
    // The release station finds voters by RA alone, whatever the letter case.
    QTest::newRow("repeated RAs")
        << QByteArray("S;N;R;D\n1A;ANA;1001;1\n1A;BETO;77a;2\n1B;CAIO;1001;3\n2A;DORA;77A;4\n"
                      "2A;EVA;1001;5\n")
        << QStringLiteral("O arquivo tem RAs repetidos; cada eleitor precisa de um RA próprio:\n"
                          "RA \"1001\" nas linhas 2 e 4\nRA \"77A\" nas linhas 3 e 5\n"
                          "RA \"1001\" nas linhas 2 e 6") +
               fix;
    // Nine characters is the limit: the ten-digit RA is refused and reported with its line and
    // value.
    QTest::newRow("RA longer than the release station takes")
        << QByteArray("S;N;R;D\n1A;ANA;1001;1\n1A;BETO;1234567890;2\n")
        << QStringLiteral("A linha 3 do arquivo tem o RA \"1234567890\", com mais de 9 "
                          "caracteres: ele não poderia ser digitado na Liberação.") +
               fix;
    // 256 characters in NOME, one more than the column holds, are refused before any insert could
    // fail on them.
    QTest::newRow("name longer than its column")
        << QByteArray("S;N;R;D\n1A;ANA;1001;1\n1A;") + QByteArray(256, 'B') +
               QByteArray(";1002;2\n")
        << QStringLiteral("A linha 3 do arquivo tem no campo NOME um texto com mais de 255 "
                          "caracteres.") +
               fix;
    // An empty file is refused for lacking the title line, whereas a file with only the title is
    // accepted and empties the table (see titleOnlyEmptiesTable).
    QTest::newRow("empty file") << QByteArray()
                                << QStringLiteral("O arquivo está vazio: falta a linha de títulos "
                                                  "das colunas (SERIE;NOME;RA;DIGITO).") +
                                       fix;
}

void TestVoterImport::refusesBrokenFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Parse reports a broken file by throwing QuorvixError; reaching QFAIL means the file was
    // accepted.
    try {
        TVoterFile::Parse(bytes);
        QFAIL("the file was accepted");
    } catch (const QuorvixError& error) {
        QCOMPARE(error.Text(), message);
    }
}

// The sample file must ship inside the application folder and load cleanly; only its size is
// checked (at least 20 named voters in at least 4 classes), so its contents may change within
// those bounds.
void TestVoterImport::sampleFileIsShipped() {
    const QString path =
        QDir(TempInstallation::AppDir()).filePath(QStringLiteral("exemplo/eleitores-exemplo.csv"));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const TVoterFile file = TVoterFile::Load(path);
    QSet<QString> classes;
    for (const TVoterLine& voter : file.Voters()) {
        classes << voter.SERIE;
        QVERIFY(!voter.NOME.isEmpty());
    }
    QVERIFY(file.Voters().size() >= 20);
    QVERIFY(classes.size() >= 4);
}

// The whole path through the window: confirmation answered yes, old voters replaced, three new
// ones inserted and the window back at rest.
void TestVoterImport::importsFileThroughWindow() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QString path = WriteFile(
        install, QStringLiteral("lista.csv"),
        Bom + Crlf({QStringLiteral("SERIE;NOME;RA;DIGITO"), QStringLiteral("1A;ANA LIMA;1001;5"),
                    QStringLiteral("1A;\"SOUZA; BETO\";1002;X"),
                    QStringLiteral("PF; Carla Dias ;30003;0")}));

    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    // The path is given in native separators, as the chooser shows it to the user, and the form
    // must still find the file.
    window.FileEdit()->setText(QDir::toNativeSeparators(path));
    QVERIFY(window.Run());

    QCOMPARE(window.StatusLabel()->text(), Completed);
    QVERIFY(!window.StatusLabel()->isHidden());
    // The bar's maximum is the number of voters in the file, and it ends full.
    QCOMPARE(window.Progress()->maximum(), 3);
    QCOMPARE(window.Progress()->value(), 3);
    // Numbering starts again at 1; values as read; every voter has not voted.
    QCOMPARE(Rows(db), (QStringList{QStringLiteral("1|1A|ANA LIMA|1001|5|NAO"),
                                    QStringLiteral("2|1A|SOUZA; BETO|1002|X|NAO"),
                                    QStringLiteral("3|PF| Carla Dias |30003|0|NAO")}));
    QCOMPARE(dialogs.Texts(), QStringList{Confirmation});
    QVERIFY(dialogs.Unexpected().isEmpty());
    // The question before the list is replaced defaults to "Não".
    QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
    QVERIFY(window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"))->isEnabled());
}

// Windows-1252 decoding checked end to end: the file is read from disk by the form and the decoded
// name is what reaches the table.
void TestVoterImport::readsWindows1252Export() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    const QString path =
        WriteFile(install, QStringLiteral("excel.csv"),
                  QByteArray("SERIE;NOME;RA;DIGITO\r\n2B;JO\xC3O ARA\xDAJO;77;1\r\n"));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QVERIFY(window.Run());
    QCOMPARE(Rows(db), QStringList{QStringLiteral("1|2B|JOÃO ARAÚJO|77|1|NAO")});
}

void TestVoterImport::brokenFileLeavesTableUnchanged() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QStringList before = Rows(db);
    const QString path =
        WriteFile(install, QStringLiteral("curta.csv"),
                  Crlf({QStringLiteral("SERIE;NOME;RA;DIGITO"), QStringLiteral("1A;ANA;1;1"),
                        QStringLiteral("1A;BETO"), QStringLiteral("1A;CAIO;3;3")}));
    DialogRecorder dialogs;
    Window window;
    window.FileEdit()->setText(path);
    QPushButton* iniciar = window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"));
    // A click, not StartImport, so the file checks are reached the way a user reaches them.
    iniciar->click(); // through the guard, as a user's click

    // A parse error ends the attempt before the question: one error dialog, no question and the
    // same rows.
    QVERIFY(!window.form.IsImporting());
    QCOMPARE(dialogs.Texts(DialogKind::Error),
             QStringList{QStringLiteral(
                 "A linha 3 do arquivo tem menos de quatro campos separados por \";\" "
                 "(SERIE;NOME;RA;DIGITO).\n\nCorrija o arquivo e tente novamente. A lista de "
                 "eleitores não foi alterada.")});
    QVERIFY(dialogs.Texts(DialogKind::Question).isEmpty());
    QCOMPARE(Rows(db), before);

    // Repeated RAs are found before the table is touched.
    dialogs.Clear();
    window.FileEdit()->setText(
        WriteFile(install, QStringLiteral("repetidos.csv"),
                  Crlf({QStringLiteral("SERIE;NOME;RA;DIGITO"), QStringLiteral("1A;ANA;1;1"),
                        QStringLiteral("1A;BETO;2;2"), QStringLiteral("1A;CAIO;1;3")})));
    iniciar->click();
    QCOMPARE(dialogs.Texts(DialogKind::Error).size(), 1);
    QVERIFY(dialogs.Texts(DialogKind::Error)
                .constFirst()
                .contains(QStringLiteral("RA \"1\" nas linhas 2 e 4")));
    QVERIFY(dialogs.Texts(DialogKind::Question).isEmpty());
    QCOMPARE(Rows(db), before);

    // A file that is not there is refused the same way.
    dialogs.Clear();
    window.FileEdit()->setText(install.FilePath(QStringLiteral("sumiu.csv")));
    iniciar->click();
    QCOMPARE(dialogs.Texts(DialogKind::Error).size(), 1);
    QVERIFY(dialogs.Texts(DialogKind::Error)
                .constFirst()
                .startsWith(QStringLiteral("Não foi possível ler o arquivo:")));
    QCOMPARE(Rows(db), before);
}

// A file holding only the title is valid: the table is emptied and the import ends as completed
// with no voters.
void TestVoterImport::titleOnlyEmptiesTable() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QString path = WriteFile(install, QStringLiteral("titulo.csv"),
                                   Bom + QByteArray("SERIE;NOME;RA;DIGITO\r\n"));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QVERIFY(window.Run());
    QCOMPARE(window.StatusLabel()->text(), Completed);
    QCOMPARE(window.Progress()->value(), window.Progress()->maximum());
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 0);

    // The next voter registered gets identifier 1 again.
    db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                           "('1A', 'NOVO', '1', '1', 'NAO')"));
    QCOMPARE(db.Select(QStringLiteral("select ID from eleitores")).Value(0, "ID").toInt(), 1);
}

// refused holds voter numbers counted from 1; each refused voter gets a name the database trigger
// rejects.
void TestVoterImport::refusedInsertIsReportedOnce_data() {
    QTest::addColumn<DbEngine>("engine");
    QTest::addColumn<int>("voters");
    QTest::addColumn<QList<int>>("refused"); // voter numbers, the first voter being 1
    for (DbEngine engine : TestEngines::All()) {
        QTest::newRow(TestEngines::RowName(engine, "short list"))
            << engine << 5 << QList<int>{2, 4};
        // Long lists put several voters in one statement: a refused one must not take its
        // neighbours with it.
        QTest::newRow(TestEngines::RowName(engine, "long list"))
            << engine << 4 * TVoterImportThread::ProgressSteps << QList<int>{2, 2503};
    }
}

void TestVoterImport::refusedInsertIsReportedOnce() {
    QFETCH(DbEngine, engine);
    QFETCH(int, voters);
    QFETCH(QList<int>, refused);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    // The trigger aborts any insert whose NOME starts with RECUSADO; SQLite and the other engines
    // need different trigger syntax for the same rule.
    if (engine == DbEngine::SQLite)
        db.Exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON eleitores "
                               "WHEN NEW.NOME LIKE 'RECUSADO%' "
                               "BEGIN SELECT RAISE(ABORT, 'eleitor recusado'); END"));
    else
        db.Exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON eleitores FOR EACH ROW "
                               "IF NEW.NOME LIKE 'RECUSADO%' THEN SIGNAL SQLSTATE '45000' SET "
                               "MESSAGE_TEXT = 'eleitor recusado'; END IF"));
    QStringList lines{QStringLiteral("SERIE;NOME;RA;DIGITO")};
    QStringList expected;
    QStringList refusedLines;
    for (int voter = 1; voter <= voters; ++voter) {
        const bool refuse = refused.contains(voter);
        const QString name =
            (refuse ? QStringLiteral("RECUSADO %1") : QStringLiteral("ALUNO %1")).arg(voter);
        lines << QStringLiteral("1A;%1;%2;%3").arg(name).arg(voter).arg(voter % 10);
        // The file line is the voter number plus one for the title: refusing voters 2 and 4 gives
        // "Linhas do arquivo: 3, 5".
        if (refuse)
            refusedLines << QString::number(voter + 1);
        else
            expected << name;
    }
    const QString path = WriteFile(install, QStringLiteral("recusa.csv"), Crlf(lines));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QVERIFY(window.Run());

    // Refused voters do not stop the import: it still completes, and a single error dialog lists
    // every refused line.
    QCOMPARE(window.StatusLabel()->text(), Completed);
    QCOMPARE(dialogs.Texts(DialogKind::Error),
             QStringList{QStringLiteral("Não foi possível inserir\n\nLinhas do arquivo: ") +
                         refusedLines.join(QStringLiteral(", "))});
    const DataSet stored = db.Select(QStringLiteral("select NOME from eleitores order by ID"));
    QStringList names;
    for (int row = 0; row < stored.RecordCount(); ++row)
        names << stored.Value(row, QStringLiteral("NOME")).toString();
    // Every other voter is stored, in file order, so a refused voter did not take any neighbour
    // with it.
    QCOMPARE(names, expected);
    QFile log(TFilesLogsUtils::LogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log holds exactly one insert entry per refused voter (two here), along with the
    // database's own message.
    QCOMPARE(logged.count(QStringLiteral("[ Insert ] [ -> linha ")), 2);
    QVERIFY(logged.contains(QStringLiteral("eleitor recusado")));
}

void TestVoterImport::insertsAreCommittedInBatches() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    // The file holds one and a half batches, so one batch is committed in the middle and the rest
    // at the end.
    constexpr int Batch = TVoterImportThread::BatchSize;
    const QString path =
        WriteFile(install, QStringLiteral("longa.csv"), Generated(Batch + Batch / 2));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    // What another station sees while the worker stands at a voter: the finished batches only.
    QList<int> seen;
    // Runs on the worker thread and blocks until the window thread has counted the rows, so each
    // count is taken while the worker waits at that voter.
    auto look = [&window, &db, &seen](TVoterImportThread*) {
        QMetaObject::invokeMethod(
            &window.form, [&db, &seen] { seen << db.Count(QStringLiteral("eleitores")); },
            Qt::BlockingQueuedConnection);
    };
    OnWorkerPosition(window.form, 10, look);
    OnWorkerPosition(window.form, Batch + 10, look);
    QVERIFY(window.Run());

    // At voter 10 nothing is committed yet (0); at Batch + 10 exactly the first batch is (Batch):
    // voters inserted since the last commit are not counted.
    QCOMPARE(seen, (QList<int>{0, Batch}));
    QCOMPARE(window.StatusLabel()->text(), Completed);
    QCOMPARE(db.Count(QStringLiteral("eleitores")), Batch + Batch / 2);
}

void TestVoterImport::cancelKeepsInsertedVoters() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    // 600 voters leaves the import far from its end when the cancel comes.
    const QString path = WriteFile(install, QStringLiteral("longa.csv"), Generated(600));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    // "Cancelar" is clicked (on the window's thread) once the tenth voter is in.
    QPushButton* cancelar = window.form.findChild<QPushButton*>(QStringLiteral("BitBtnCancelar"));
    OnWorkerPosition(window.form, 10, [cancelar](TVoterImportThread*) {
        // Blocking until the click is handled means the cancel request is set before the worker
        // goes past voter 10, so exactly ten voters are kept.
        QMetaObject::invokeMethod(cancelar, &QPushButton::click, Qt::BlockingQueuedConnection);
    });
    QVERIFY(window.Run());

    QCOMPARE(window.StatusLabel()->text(), Cancelled);
    // Cancelling keeps and commits what was inserted so far: ten rows and a bar at 10, while the
    // two seeded voters are gone.
    QCOMPARE(window.Progress()->value(), 10);
    const QStringList rows = Rows(db);
    QCOMPARE(rows.size(), 10);
    QCOMPARE(rows.constFirst(), QStringLiteral("1|3A|ALUNO 1|50001|1|NAO"));
    QCOMPARE(rows.constLast(), QStringLiteral("10|3A|ALUNO 10|50010|0|NAO"));
    QVERIFY(!window.form.IsImporting());
}

void TestVoterImport::closingDuringImportCancelsIt() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    const QString path = WriteFile(install, QStringLiteral("longa.csv"), Generated(600));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    // Created on the heap so the test can delete the form while an end-of-import notice may still
    // be queued for it.
    auto* form = new TFormImportacao();
    form->show();
    form->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(path);

    // The worker holds at the tenth voter until the window, closing, has asked it to stop.
    std::atomic_bool reached{false};
    // QPointer turns null if the worker is deleted; the checks after close need it still there and
    // finished.
    QPointer<TVoterImportThread> worker;
    connect(form, &TFormImportacao::ImportStarting, this,
            [&worker](TVoterImportThread* started) { worker = started; });
    // Holds the worker on its own thread until the closing window has asked it to stop; reached is
    // atomic because it is set on the worker thread and read on this one.
    OnWorkerPosition(*form, 10, [&reached](TVoterImportThread* running) {
        reached = true;
        while (!running->IsCancelRequested())
            QThread::msleep(1);
    });
    form->StartImport();
    // QTRY_VERIFY_WITH_TIMEOUT processes events while it waits, which the form needs to get the
    // import going.
    QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 60000);

    // close must accept, and once it returns the worker has finished, so closing the window waits
    // for the worker and does not leave it running.
    QVERIFY(form->close());
    // Closing waited for the worker: nothing writes any more.
    QVERIFY(worker);
    QVERIFY(worker->isFinished());
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 10);
    // The events processed after deleting the form show that no queued step writes more rows or
    // opens a dialog afterwards.
    delete form; // the pending end-of-import notice goes with the window
    QCoreApplication::processEvents();
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 10);
    QVERIFY(dialogs.Unexpected().isEmpty());
}

void TestVoterImport::clearingFailureStartsNoWorker() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QStringList before = Rows(db);
    // The trigger makes every delete on the voter table fail, so clearing the old list fails
    // before any voter is inserted.
    if (engine == DbEngine::SQLite)
        db.Exec(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON eleitores "
                               "BEGIN SELECT RAISE(ABORT, 'lista protegida'); END"));
    else
        db.Exec(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON eleitores FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'lista protegida'"));
    const QString path = WriteFile(install, QStringLiteral("lista.csv"), Generated(5));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QSignalSpy started(&window.form, &TFormImportacao::ImportStarting);
    QVERIFY(window.Run());

    // No worker was ever started: clearing failed, the import ends as stopped, the database
    // message reaches the single error dialog and the old rows remain.
    QCOMPARE(started.count(), 0);
    QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Importação interrompida!"));
    const QStringList errors = dialogs.Texts(DialogKind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.constFirst().contains(QStringLiteral("lista protegida")),
             qPrintable(errors.constFirst()));
    QCOMPARE(Rows(db), before);
    QVERIFY(window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"))->isEnabled());
}

void TestVoterImport::workerFailureIsReported() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    const QString path = WriteFile(install, QStringLiteral("lista.csv"), Generated(5));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    // The table disappears between the clearing and the worker's first insert.
    connect(&window.form, &TFormImportacao::ImportStarting, this,
            [&db] { db.Exec(QStringLiteral("ALTER TABLE eleitores RENAME TO eleitores_fora")); });
    QVERIFY(window.Run());

    QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Importação interrompida!"));
    const QStringList errors = dialogs.Texts(DialogKind::Error);
    QCOMPARE(errors.size(), 1);
    // The error is "A importação foi interrompida: " followed by the database's message and then
    // the number of voters saved before the stop, 0 here.
    QVERIFY2(errors.constFirst().startsWith(QStringLiteral("A importação foi interrompida: ")),
             qPrintable(errors.constFirst()));
    QVERIFY(errors.constFirst().endsWith(
        QStringLiteral("\n\nEleitores gravados antes da interrupção: 0.")));
    QVERIFY(window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"))->isEnabled());
}

void TestVoterImport::startDuringImportIsRefused() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    const QString path = WriteFile(install, QStringLiteral("longa.csv"), Generated(300));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QPushButton* iniciar = window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"));
    bool enabledWhileRunning = true;
    // At voter 5, on the window thread, reads whether Iniciar is enabled and calls StartImport
    // directly, getting past the disabled button.
    OnWorkerPosition(window.form, 5, [&window, iniciar, &enabledWhileRunning](TVoterImportThread*) {
        QMetaObject::invokeMethod(
            &window.form,
            [&window, iniciar, &enabledWhileRunning] {
                enabledWhileRunning = iniciar->isEnabled();
                window.form.StartImport();
            },
            Qt::BlockingQueuedConnection);
    });
    QVERIFY(window.Run());

    // The button is disabled while a worker runs, and the direct call gets an information message
    // instead of a second import, while the first import goes on and stores all 300 voters.
    QVERIFY(!enabledWhileRunning);
    QCOMPARE(dialogs.Texts(DialogKind::Information),
             QStringList{QStringLiteral("Aguarde: a importação em andamento ainda não terminou.")});
    QCOMPARE(window.StatusLabel()->text(), Completed);
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 300);
}

// From the start of an election until "Nova Eleição" the voter list is the election's record of
// who voted: the import is refused, whether the election started before "Iniciar" or while the
// question was open, and nothing changes. After "Nova Eleição" it imports again.
void TestVoterImport::refusedFromStartUntilNewElection_data() {
    // duringQuestion chooses whether the election events are added before StartImport or after the
    // question has been answered.
    QTest::addColumn<DbEngine>("engine");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("duringQuestion");
    QTest::addColumn<QString>("refusal");
    const QStringList start{QStringLiteral("INICIADA")};
    const QStringList close{QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")};
    const QString started = QStringLiteral("Eleição foi iniciada");
    const QString finished = QStringLiteral("Eleição está finalizada");
    for (DbEngine engine : TestEngines::All()) {
        TestEngines::NewRow(engine, "running") << start << false << started;
        TestEngines::NewRow(engine, "closed") << close << false << finished;
        TestEngines::NewRow(engine, "started during the question") << start << true << started;
        TestEngines::NewRow(engine, "closed during the question") << close << true << finished;
    }
}

// In both branches the refusal is an information dialog, nothing changes, and after
// NewElection::ClearTables the same file imports normally.
void TestVoterImport::refusedFromStartUntilNewElection() {
    QFETCH(DbEngine, engine);
    QFETCH(QStringList, events);
    QFETCH(bool, duringQuestion);
    QFETCH(QString, refusal);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QStringList before = Rows(db);
    const QString path = WriteFile(install, QStringLiteral("lista.csv"), Generated(3));
    DialogRecorder dialogs;
    Window window;
    window.FileEdit()->setText(path);
    QSignalSpy ended(&window.form, &TFormImportacao::ImportEnded);
    // StartImport returns with the import still pending after the answer, so events added now must
    // be caught by the check that runs again before the table is cleared.
    if (duringQuestion) {
        dialogs.ExpectQuestion(Confirmation, true);
        window.form.StartImport();
        QVERIFY(window.form.IsImporting());
        AddEvents(db, events);
        QVERIFY(ended.wait(60000));
        QCOMPARE(window.StatusLabel()->text(), Stopped);
        QCOMPARE(dialogs.Texts(), (QStringList{Confirmation, refusal}));
    } else {
        AddEvents(db, events);
        // An election already in the table refuses the import before the question is ever shown.
        window.form.StartImport();
        QVERIFY(!window.form.IsImporting());
        QCOMPARE(dialogs.Texts(), QStringList{refusal});
    }
    QCOMPARE(dialogs.Dialogs().last().kind, DialogKind::Information);
    QCOMPARE(Rows(db), before);
    QVERIFY(window.form.findChild<QPushButton*>(QStringLiteral("BitBtnIniciar"))->isEnabled());

    // ClearTables removes the election events, which is what makes the import allowed again.
    NewElection::ClearTables();
    dialogs.ExpectQuestion(Confirmation, true);
    QVERIFY(window.Run());
    QCOMPARE(window.StatusLabel()->text(), Completed);
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 3);
    QVERIFY(dialogs.Unexpected().isEmpty());
}

// An election started once the table is cleared stops the import before its first commit: the
// list is the one the election started with, and the window says why.
void TestVoterImport::electionStartedDuringImportStopsIt() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QString path = WriteFile(install, QStringLiteral("lista.csv"), Generated(5));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    // The handler adds INICIADA once the table is cleared and before the worker inserts anything.
    connect(&window.form, &TFormImportacao::ImportStarting, this,
            [&db] { AddEvents(db, {QStringLiteral("INICIADA")}); });
    QVERIFY(window.Run());

    // The worker finds the election before its first commit and stops: no voter is stored, the
    // seeded voters are already gone, and the error gives the reason and a count of 0.
    QCOMPARE(window.StatusLabel()->text(), Stopped);
    QCOMPARE(dialogs.Texts(DialogKind::Error),
             QStringList{QStringLiteral("A importação foi interrompida: Eleição foi iniciada\n\n"
                                        "Eleitores gravados antes da interrupção: 0.")});
    QCOMPARE(db.Count(QStringLiteral("eleitores")), 0);
}

void TestVoterImport::cancelBeforeClearingChangesNothing() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QStringList before = Rows(db);
    const QString path = WriteFile(install, QStringLiteral("lista.csv"), Generated(5));
    DialogRecorder dialogs;
    dialogs.ExpectQuestion(Confirmation, true);
    Window window;
    window.FileEdit()->setText(path);
    QSignalSpy ended(&window.form, &TFormImportacao::ImportEnded);
    // StartImport returns with the status "Iniciando..." and the clearing still pending, so
    // CancelImport here acts before any row is touched.
    window.form.StartImport();
    QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Iniciando a importação... aguarde..."));
    window.form.CancelImport();

    // Cancelling at this point ends the import at once: ImportEnded is already emitted, with no
    // events processed.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(window.StatusLabel()->text(), Cancelled);
    // Processing events afterwards would run any pending step that cancelling had not dropped, and
    // the rows would change.
    for (int turn = 0; turn < 5; ++turn) // a dropped step that still ran would show here
        QCoreApplication::processEvents();
    QCOMPARE(Rows(db), before);
    QVERIFY(!window.form.IsImporting());

    // Closing the window at that point drops the steps the same way.
    dialogs.ExpectQuestion(Confirmation, true);
    window.form.show();
    window.form.StartImport();
    QVERIFY(window.form.IsImporting());
    // Closing the window before the clearing drops the pending steps too; the table stays as it
    // was.
    window.form.close();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!window.form.IsImporting());
    QCOMPARE(Rows(db), before);
}

void TestVoterImport::noFileOrNoAnswerChangesNothing() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    SeedVoters(db);
    const QStringList before = Rows(db);
    DialogRecorder dialogs;
    Window window;
    // With no file chosen the import is refused with an information message before anything else.
    window.form.StartImport();
    QCOMPARE(
        dialogs.Texts(DialogKind::Information),
        QStringList{QStringLiteral("Selecione um arquivo.csv estruturado para poder importar")});

    dialogs.Clear();
    // Answering "Não" to the question leaves the table, the running state and the hidden status
    // label as they were; the question being consumed shows it was asked.
    dialogs.ExpectQuestion(Confirmation, false);
    window.FileEdit()->setText(WriteFile(install, QStringLiteral("lista.csv"), Generated(3)));
    window.form.StartImport();
    QVERIFY(dialogs.PendingQuestions().isEmpty());
    QVERIFY(!window.form.IsImporting());
    QVERIFY(window.StatusLabel()->isHidden());
    QCOMPARE(Rows(db), before);
}

void TestVoterImport::chooserOpensOnSampleFolder() {
    TempInstallation install;
    const QString chosen = WriteFile(install, QStringLiteral("escolhido.csv"), Generated(1));
    // In the working folder, as the programs prepare it.
    QVERIFY(QDir().mkpath(TFormImportacao::SampleFolder()));
    ModalRecorder modals;
    QString openedOn;
    QStringList filters;
    QString name;
    // ModalRecorder takes the place of the dialog's exec: this callback records how the chooser
    // was set up, selects the file and returns Accepted without showing anything.
    modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        name = chooser->objectName();
        openedOn = chooser->directory().absolutePath();
        filters = chooser->nameFilters();
        chooser->selectFile(chosen);
        return static_cast<int>(QDialog::Accepted);
    });
    Window window;
    window.form.findChild<QPushButton*>(QStringLiteral("BitBtnCarregar"))->click();
    QCOMPARE(modals.Shown(), QStringList{QStringLiteral("QFileDialog")});
    QCOMPARE(name, QStringLiteral("OpenDialog1"));
    QCOMPARE(openedOn, QDir(TFormImportacao::SampleFolder()).absolutePath());
    QCOMPARE(filters, QStringList{QStringLiteral("Arquivo CSV UTF-8 (*.csv)")});
    // The chosen path reaches Edit1, possibly in native separators, so the compare converts it
    // back first.
    QCOMPARE(QDir::fromNativeSeparators(window.FileEdit()->text()), chosen);
}

void TestVoterImport::linkOpensTutorials() {
    QStringList opened;
    // Replaces the document opener so clicking the link records its address and opens nothing.
    HelpDocuments::SetOpenerForTests([&opened](const QString& address) { opened << address; });
    Window window;
    auto* link = window.form.findChild<QLabel*>(QStringLiteral("LabelLeiaMe"));
    QCOMPARE(link->text(), QStringLiteral("Como criar o arquivo.CSV de importação "));
    QCOMPARE(link->toolTip(), QStringLiteral("Clique aqui para mais informações."));
    QTest::mouseClick(link, Qt::LeftButton);
    // The opener is reset before the checks, so a failing compare does not leave the replacement
    // in place for later tests.
    HelpDocuments::SetOpenerForTests(nullptr);
    QCOMPARE(opened, QStringList{HelpDocuments::Address(HelpDocuments::Document::Tutoriais)});
    QVERIFY(opened.constFirst().endsWith(QStringLiteral("tutoriais.pdf")));
}

// The window's designed layout: title, fixed size 799 x 512 and every named widget the other tests
// look up.
void TestVoterImport::windowAsDesigned() {
    Window window;
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Importação de Dados"));
    QCOMPARE(window.form.size(), QSize(799, 512));
    for (const char* name :
         {"ProgressBar1", "Label1", "Edit1", "BitBtnCarregar", "BitBtnCancelar", "BitBtnIniciar",
          "Label4", "Label5", "Label6", "Image1", "LabelLeiaMe"})
        QVERIFY2(window.form.findChild<QObject*>(QLatin1String(name)), name);
    // The file chooser is built when it is first asked for.
    QVERIFY(!window.form.findChild<QFileDialog*>());
    // The status label stays hidden until an import starts.
    QVERIFY(window.StatusLabel()->isHidden());
    QVERIFY(!window.form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    QCOMPARE(window.form.findChild<QLabel*>(QStringLiteral("Label6"))->text(),
             QStringLiteral("Importante: Não utilizar nenhum tipo de formatação nas células. "));
    // Nothing to cancel until an import runs.
    QVERIFY(!window.form.findChild<QPushButton*>(QStringLiteral("BitBtnCancelar"))->isEnabled());
}

void TestVoterImport::openedFromStartMenu() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    DialogRecorder dialogs;
    ModalRecorder modals;
    QString owner;
    // Rejects the import window as soon as it is shown and records the class of its parent widget,
    // or an empty name when it has none.
    modals.OnWindow(QStringLiteral("TFormImportacao"), [&owner](QDialog* form) {
        owner = form->parentWidget() ? form->parentWidget()->metaObject()->className() : "";
        return static_cast<int>(QDialog::Rejected);
    });
    // The start window for the "ADMIN" user holds the menu action "Importar Eleitores", found by
    // its text.
    TFormInicial start(nullptr, QStringLiteral("ADMIN"));
    start.show();
    QAction* item = nullptr;
    for (QAction* action : start.findChildren<QAction*>()) {
        if (action->text() == QLatin1String("Importar Eleitores"))
            item = action;
    }
    QVERIFY(item);
    item->trigger();
    // The action opens exactly one TFormImportacao as a modal window owned by the start window,
    // and no message dialog appears.
    QCOMPARE(modals.Shown(), QStringList{QStringLiteral("TFormImportacao")});
    QCOMPARE(owner, QStringLiteral("TFormInicial"));
    QVERIFY(dialogs.Texts().isEmpty());
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in
// declaration order, each data function feeding the test of the same name.
QTEST_MAIN(TestVoterImport)
#include "tst_voterimport.moc"
