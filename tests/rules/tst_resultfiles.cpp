/*
 * Checks the results' files and the tally check against a database seeded in a temporary
 * installation, for each database engine where the test takes an engine row. Most tests seed a
 * small election, write the tally printout, and then read the results back in one of three ways:
 * as a spreadsheet through ResultCsv, as figures through TPrintoutFigures, or as a check through
 * TTallyCheck. ReadCsv parses the spreadsheet so that rows can be compared as lists of fields.
 * init and cleanup pin the clock for every test, so printouts and checks see the same time.
 */
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "data/ActRecord.h"
#include "rules/ElectionPrintout.h"
#include "rules/results/PrintoutDigest.h"
#include "rules/results/PrintoutFigures.h"
#include "rules/results/ResultCsv.h"
#include "rules/results/ResultDocument.h"
#include "rules/results/TallyCheck.h"
#include "tests/rules/ResultsElection.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QtTest>

using namespace ElectionSeed;
using namespace ResultsElection;

namespace {

// A spreadsheet's CSV dialect: ";" between fields, fields with ";", quotes or line breaks in
// double quotes with inner quotes doubled, rows ending in CR LF.
QList<QStringList> ReadCsv(const QByteArray& bytes) {
    // Both callers cut the three-byte UTF-8 byte order mark before passing the bytes, so the text
    // starts at the first field.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Only while quoted are ";" and CR LF kept as text; outside quotes they end a field or a row.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes gives one quote and skips the second: the field "a""b"
            // reads as a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            // The quote itself is not kept; any quote outside quotes starts quoting, even in the
            // middle of a field.
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            // Fields are kept as text, so an empty field between two ";" stays an empty string.
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text.at(i + 1) == QLatin1Char('\n')) {
            // Only CR LF ends a row; a lone CR or LF is kept as part of the field. The ++i skips
            // the LF.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A row is added only at its CR LF, so text after the last CR LF is not returned.
    return rows;
}

} // namespace

// The results' files and checks without a window: the spreadsheet, the figures of a printout,
// and "Conferir apuração" against the database and the record.
class TestResultFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test starts with the clock fixed at Now, so the time on a printout does not depend on
    // when the test runs.
    void init() {
        Clock::SetNowForTests([] { return Now; });
    }
    // An empty function gives the clock back its real time, so the next test class is not
    // affected.
    void cleanup() { Clock::SetNowForTests({}); }

    void spreadsheetReadsBack_data() { TestEngines::AddEngineRows(); }
    void spreadsheetReadsBack() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        WritePrintout(TElectionPrintout::Tally());
        // The file is written to a relative path and read back from the same path, in the working
        // directory.
        ResultCsv::Write(TResultDocument::Read(TResultDocument::Kind::Apuracao),
                         QStringLiteral("apuracao.csv"));
        QFile file(QStringLiteral("apuracao.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The spreadsheet starts with the UTF-8 byte order mark, which is cut before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = ReadCsv(bytes.mid(3));
        // Worked numbers, with a decimal comma: 2 and 1 of 3 valid votes give 66,67 and 33,33. One
        // blank of 4 votes gives 25,00, and 5 abstentions of 9 voters give 55,56. The {""} row is
        // a bare CR LF between the two tables. For the classes, 3 of 4 gives 75,00 and the total
        // of 4 of 9 gives 44,44.
        const QList<QStringList> expected{
            {"Número", "Chapa", "Votos", "Percentual"},
            {"12", "CHAPA AZUL", "2", "66,67"},
            {"34", Verde, "1", "33,33"},
            {"", "Votos brancos", "1", "25,00"},
            {"", "Votos nulos", "0", "0,00"},
            {"", "Abstenções", "5", "55,56"},
            {""},
            {"Série / Turma", "Eleitores", "Votaram", "Comparecimento (%)"},
            {"1A", "4", "3", "75,00"},
            {"2B", "3", "1", "33,33"},
            {"10A", "2", "0", "0,00"},
            {"Total", "9", "4", "44,44"}};
        QCOMPARE(rows, expected);
    }

    // Classes come from the voter import as they were typed, slate names from the registry: in
    // the spreadsheet they are text, never a formula that runs.
    void spreadsheetCellsAreNeverFormulas_data() {
        // Text starting with "=", "+", "-" or "@" must come back with a leading apostrophe; plain
        // text comes back unchanged.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("=") << QStringLiteral("=HYPERLINK(\"http://x\";\"clique\")")
                           << QStringLiteral("'=HYPERLINK(\"http://x\";\"clique\")");
        QTest::newRow("+") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
        QTest::newRow("-") << QStringLiteral("-1+1") << QStringLiteral("'-1+1");
        QTest::newRow("@") << QStringLiteral("@SOMA(A1)") << QStringLiteral("'@SOMA(A1)");
        QTest::newRow("plain") << QStringLiteral("3º A") << QStringLiteral("3º A");
    }
    void spreadsheetCellsAreNeverFormulas() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        // The same text is used as a class and as a slate name, so it must be neutralized in both
        // tables.
        AddVoterOf(db, text, 1, true);
        AddVoterOf(db, QStringLiteral("1A"), 2, false);
        AddSlate(db, text, QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("34"));
        AddShift(db, QStringLiteral("FECHADO"));
        AddEvent(db, QStringLiteral("INICIADA"));
        AddVote(db, QStringLiteral("12"));
        WritePrintout(TElectionPrintout::Tally());
        ResultCsv::Write(TResultDocument::Read(TResultDocument::Kind::Apuracao),
                         QStringLiteral("apuracao.csv"));
        QFile file(QStringLiteral("apuracao.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = ReadCsv(file.readAll().mid(3));
        // Row 1 is the first slate: number 12, with its one vote of one valid vote, which is
        // 100,00.
        QCOMPARE(rows.at(1), QStringList({"12", cell, "1", "100,00"}));
        // The class row for the text: 1 voter who voted, which is 100,00. On failure the last row
        // is printed.
        QVERIFY2(rows.contains(QStringList({cell, "1", "1", "100,00"})),
                 qPrintable(rows.last().join(QLatin1Char('|'))));
    }

    // "Conferir apuração" checks the record too: the head typed from the tally, the acts after
    // the close, and a row changed by SQL named with the verdict.
    void checkTheRecord_data() { TestEngines::AddEngineRows(); }
    void checkTheRecord() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        WritePrintout(TElectionPrintout::Tally());
        // The record is prepared on the connection before any act is written. The hash of the
        // closing act is what the operator would type as the head.
        ActRecord::Prepare(TConnection::New()->GetConnection());
        ActRecord::Record(ActRecord::Act::TurnoFechado, QString());
        const QString atClose = ActRecord::Record(ActRecord::Act::EleicaoEncerrada, QString()).hash;
        DialogRecorder dialogs;

        // The head typed in upper case still matches the hash, and no act follows the close.
        const TTallyCheck closed = TTallyCheck::Run(QString(), atClose.toUpper());
        QVERIFY(closed.Passed());
        QVERIFY(closed.record.HeadMatches());
        QVERIFY(closed.Report().contains(QStringLiteral("Nenhum ato depois do encerramento.")));

        // One act written after the close is listed. Its detail appears in the last line of the
        // report.
        ActRecord::Record(ActRecord::Act::Ferramentas, QStringLiteral("Exportar: x.sqlite"));
        const TTallyCheck after = TTallyCheck::Run(QString(), atClose);
        QVERIFY(after.Passed());
        QCOMPARE(after.record.afterClose.size(), 1);
        const QStringList report = after.Report();
        QVERIFY(report.contains(QStringLiteral("1 ato(s) depois do encerramento:")));
        QVERIFY(report.last().contains(QStringLiteral("Exportar: x.sqlite")));

        // A head of the right length but the wrong value gives the failing verdict. A malformed
        // head ("12") throws instead of giving a verdict.
        const QStringList wrongHead = TTallyCheck::Run(QString(), QString(64, 'b')).Report();
        QCOMPARE(wrongHead.first(), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TTallyCheck::Run(QString(), QStringLiteral("12")));

        // Editing the detail of act 2 by hand breaks the record's chain at act 2, and the report
        // names that act.
        db.Exec(QStringLiteral("update ocorrencias set DETALHE = 'x' where ID = 2"));
        const TTallyCheck changed = TTallyCheck::Run();
        QVERIFY(!changed.Passed());
        QCOMPARE(changed.record.chain.brokenAt, 2);
        QCOMPARE(changed.Report().first(), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        QVERIFY(changed.Report().join('\n').contains(
            QStringLiteral("O REGISTRO FOI ALTERADO a partir do ato nº 2")));
        // The checks report only through their results; no dialog is shown.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void checkAgainstTheDatabase_data() { TestEngines::AddEngineRows(); }

    // "Conferir apuração": an untouched database gives the file back byte for byte; one vote
    // changed afterwards is found, and the line it changes is named.
    void checkAgainstTheDatabase() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        WritePrintout(TElectionPrintout::Tally());
        // The printout's digest is taken before the clock moves, so the check must rebuild the
        // same bytes from the time written in the file.
        const QString digest = Sha256OfFile(QStringLiteral("qxa"));
        DialogRecorder dialogs;
        // Some hours later: the time of the printout comes from the file.
        Clock::SetNowForTests([] { return Now.addSecs(3 * 3600); });

        // The typed code is accepted in the grouped form and in upper case. The rebuilt digest
        // equals the file's digest, with no differing line (0).
        const TTallyCheck untouched = TTallyCheck::Run(PrintoutDigest::Grouped(digest).toUpper());
        QVERIFY(untouched.Passed());
        QVERIFY(untouched.TypedMatches());
        QCOMPARE(untouched.differingLine, 0);
        QCOMPARE(untouched.rebuiltDigest, digest);
        QCOMPARE(untouched.Report().first(), QStringLiteral("A APURAÇÃO CONFERE"));
        // Without a typed code, the check against the file alone passes too.
        QVERIFY(TTallyCheck::Run().Passed());

        // A well-formed but wrong code gives a verdict naming the typed code. A malformed code
        // throws.
        const QStringList wrongCode = TTallyCheck::Run(QString(64, QLatin1Char('a'))).Report();
        QCOMPARE(wrongCode.first(), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        QVERIFY(
            wrongCode.contains(QStringLiteral("O código digitado NÃO confere com a recontagem.")));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TTallyCheck::Run(QStringLiteral("1234 abcd")));

        // One vote row changed from 12 to 34.
        const int id = db.Select(QStringLiteral("select ID from votacao where VOTO = '12' order "
                                                "by ID"))
                           .Value(0, QStringLiteral("ID"))
                           .toInt();
        // Slate 12 goes from 2 of 3 votes to 1 of 3: the line with 66,67 is rebuilt with 33,33.
        db.Exec(QStringLiteral("update votacao set VOTO = '34' where ID = :ID"),
                {{QStringLiteral("ID"), id}});
        const TTallyCheck changed = TTallyCheck::Run(digest);
        QVERIFY(!changed.Passed());
        QVERIFY(!changed.FileMatches());
        QVERIFY(!changed.TypedMatches());
        const QStringList lines = ReadPrintoutLines(QStringLiteral("qxa"));
        const QString slateLine = QStringLiteral("12 - CHAPA AZUL - 2 VOTOS - 66,67 %");
        // differingLine counts from 1, hence indexOf plus 1.
        QCOMPARE(changed.differingLine, lines.indexOf(slateLine) + 1);
        QCOMPARE(changed.fileLine, slateLine);
        QCOMPARE(changed.rebuiltLine, QStringLiteral("12 - CHAPA AZUL - 1 VOTOS - 33,33 %"));
        QVERIFY(changed.Report().contains(
            QStringLiteral("O arquivo \"qxa\" difere da recontagem na linha %1:")
                .arg(changed.differingLine)));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // A recount that fails says why, and gives no verdict: nobody reads "NÃO CONFERE" for a
    // count that never ran.
    void checkWithACountThatFails_data() { TestEngines::AddEngineRows(); }
    void checkWithACountThatFails() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        WritePrintout(TElectionPrintout::Tally());
        // A slate with no number is added after the printout, so the recount fails while the file
        // itself is unchanged.
        AddSlate(db, QStringLiteral("CHAPA SEM NÚMERO"), QString());
        DialogRecorder dialogs;
        QString message;
        try {
            TTallyCheck::Run();
        } catch (const QuorvixError& error) {
            message = error.Text();
        }
        // The error text is the general failure, then the cause on its own line.
        QCOMPARE(message, QStringLiteral("A contagem dos votos falhou.\nA chapa \"CHAPA SEM "
                                         "NÚMERO\" não tem número cadastrado."));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void figuresOfAPrintout_data() {
        QTest::addColumn<QStringList>("slates");
        // first lists the positions of the slates tied for the most votes. It is empty when no
        // slate has a vote.
        QTest::addColumn<QList<int>>("first");
        QTest::newRow("one winner")
            << QStringList{"1 - A - 3 VOTOS - 60,00 %", "2 - B - 2 VOTOS - 40,00 %"}
            << QList<int>{0};
        QTest::newRow("tie for first")
            << QStringList{"1 - A - 1 VOTOS - 20,00 %", "2 - B - 2 VOTOS - 40,00 %",
                           "3 - C - 2 VOTOS - 40,00 %"}
            << QList<int>{1, 2};
        QTest::newRow("no valid vote")
            << QStringList{"1 - A - 0 VOTOS - 0,00 %", "2 - B - 0 VOTOS - 0,00 %"} << QList<int>{};
        // A name that contains " - " is kept whole, so the number must be read from the first dash
        // and the votes from the end.
        QTest::newRow("dashes in a name")
            << QStringList{"7 - A - B - C - 5 VOTOS - 100,00 %"} << QList<int>{0};
    }
    void figuresOfAPrintout() {
        QFETCH(QStringList, slates);
        QFETCH(QList<int>, first);
        // The sections of a printout are separated by a rule of 67 dashes.
        const QString rule(67, QLatin1Char('-'));
        QStringList lines{QStringLiteral("APURAÇÃO DA QUORVIX VERSÃO: 1.3.35"),
                          rule,
                          "",
                          "",
                          "TOTAL DE ELEITORES: 10",
                          rule,
                          "",
                          "ELEITORES QUE VOTARAM: 5",
                          rule,
                          "",
                          "ABSTENÇÃO: 5 - 50,00 %",
                          rule,
                          "",
                          "VOTOS VÁLIDOS: 5 - 100,00 %",
                          rule,
                          "",
                          "VOTOS BRANCOS: 0 - 0,00%",
                          rule,
                          "",
                          "VOTOS NULOS: 0 - 0,00%",
                          rule,
                          "",
                          "CHAPAS / CANDIDATOS: ",
                          rule};
        // After the slates come the date and time, the place, the signature label, and, below the
        // last rule, the name of the person responsible.
        lines << slates << rule << ""
              << ""
              << "terça-feira, 15 de outubro de 2024 às 17:05:33"
              << "SÃO JOSÉ - SP"
              << ""
              << ""
              << "ASSINATURA DO RESPONSÁVEL"
              << ""
              << "" << rule << "MARIA";
        const TPrintoutFigures figures = TPrintoutFigures::Parse(lines);
        QCOMPARE(figures.PrimeiroLugar(), first);
        QCOMPARE(figures.chapas.size(), slates.size());
        QCOMPARE(figures.totalEleitores, 10);
        QCOMPARE(figures.percentualAbstencao, QStringLiteral("50,00"));
        QCOMPARE(figures.dataHora,
                 QStringLiteral("terça-feira, 15 de outubro de 2024 às 17:05:33"));
        QCOMPARE(figures.responsavel, QStringLiteral("MARIA"));
        if (slates.size() == 1)
            QCOMPARE(figures.chapas.first().descricao, QStringLiteral("A - B - C"));
        // Removing "TOTAL DE ELEITORES: 10" shifts the layout, and Parse refuses the printout with
        // an exception.
        lines.removeAt(4);
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TPrintoutFigures::Parse(lines));
    }
};

QTEST_MAIN(TestResultFiles)
#include "tst_resultfiles.moc"
