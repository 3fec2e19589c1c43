#include "core/Clock.h"
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "data/ActRecord.h"
#include "election/FormIniciaEleicao.h"
#include "election/reports/FormRelatorioOcorrencias.h"
#include "election/reports/FormRelatorioResultado.h"
#include "election/reports/ReportPreview.h"
#include "election/results/FormProjecao.h"
#include "election/results/ResultPanel.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "rules/results/PrintoutDigest.h"
#include "rules/results/ResultCsv.h"
#include "rules/results/TallyCheck.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace ElectionSeed;

namespace {

const QDateTime Now(QDate(2024, 10, 15), QTime(17, 5, 33));
const QString Verde = QStringLiteral("VERDE; \"UNIÃO - JÁ\"");

void AddVoterOf(TestDatabase& db, const QString& serie, int number, bool voted) {
    AddVoter(db, QStringLiteral("ALUNO %1").arg(number), QString::number(5000 + number),
             voted ? QStringLiteral("SIM") : QStringLiteral("NAO"), serie);
}

// Nine voters in three classes (1A: 3 of 4 voted, 2B: 1 of 3, 10A: none of 2); slates 12 and
// 34 (whose description holds a ";", quotes and " - "); votes 12, 12, 34 and one blank, or with
// `tie` 12, 34, 34, 12... see below.
void SmallElection(TestDatabase& db, bool tie = false) {
    AddSchool(db);
    int number = 0;
    for (int i = 0; i < 4; ++i)
        AddVoterOf(db, QStringLiteral("1A"), ++number, i < 3);
    for (int i = 0; i < 3; ++i)
        AddVoterOf(db, QStringLiteral("2B"), ++number, i < 1);
    for (int i = 0; i < 2; ++i)
        AddVoterOf(db, QStringLiteral("10A"), ++number, false);
    AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    AddSlate(db, Verde, QStringLiteral("34"));
    AddShift(db, QStringLiteral("FECHADO"));
    AddEvent(db, QStringLiteral("INICIADA"));
    AddVote(db, QStringLiteral("12"));
    AddVote(db, tie ? QStringLiteral("34") : QStringLiteral("12"));
    AddVote(db, QStringLiteral("34"));
    AddVote(db, tie ? QStringLiteral("12") : QStringLiteral("BR"));
}

// Writes the printout as the election window does at the start or the close.
void WritePrintout(const TElectionPrintout& printout) {
    TQueryComponent component;
    const auto engine = TApuracao::New(&component);
    const auto query = TQuery::NewInstance();
    printout.Save(printout.Compose(TElectionPrintout::ReadSchool(*query), *engine, Now));
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString PdfText(const QString& pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return Run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// What a phone would read: every QR code of the pages rendered as a printer would.
QString QrCodes(const QString& pdf) {
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/pagina");
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf, prefix});
    QStringList pages;
    for (const QString& png :
         QDir(QFileInfo(pdf).absolutePath())
             .entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        pages << QFileInfo(pdf).absolutePath() + QLatin1Char('/') + png;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} << pages);
    zbar.waitForFinished(120000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// A spreadsheet's CSV dialect: ";" between fields, fields with ";", quotes or line breaks in
// double quotes with inner quotes doubled, rows ending in CR LF.
QList<QStringList> ReadCsv(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text.at(i + 1) == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

QString Sha256OfFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        Clock::SetNowForTests([] { return Now; });
    }
    void cleanup() { Clock::SetNowForTests({}); }

    void printedTally_data() { TestEngines::AddEngineRows(); }

    // The PDF a school files: read back from the file as any reader would.
    void printedTally() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        WritePrintout(TElectionPrintout::Tally());
        DialogRecorder dialogs;

        const TResultDocument document = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        TFormRelatorioResultado form(nullptr, document);
        const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("apuracao.pdf"));
        form.ExportPdf(pdf);
        if (engine == DbEngine::SQLite)
            CopyShot(pdf, QStringLiteral("apuracao.pdf"));

        QCOMPARE(PdfPages(pdf), 2);
        const QString text = Squeezed(PdfText(pdf));
        for (const QString& expected :
             {QStringLiteral("ESCOLA ESTADUAL"), QStringLiteral("SÃO JOSÉ - SP"),
              QStringLiteral("GRÊMIO 2023"), QStringLiteral("BOLETIM DE APURAÇÃO"),
              QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("MARIA DA CONCEIÇÃO"),
              QStringLiteral("CHAPA MAIS VOTADA: 12 - CHAPA AZUL")})
            QVERIFY2(text.contains(Squeezed(expected)), qPrintable(expected));
        QVERIFY(!text.contains(QStringLiteral("HOUVEEMPATE")));

        // Every line of the printout, in its order.
        const QStringList lines = ReadPrintoutLines(QStringLiteral("qxa"));
        QVERIFY(lines.size() > 30);
        qsizetype at = 0;
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype found = text.indexOf(Squeezed(line), at);
            QVERIFY2(found >= 0,
                     qPrintable(QStringLiteral("linha ausente ou fora de ordem: ") + line));
            at = found + 1;
        }
        QVERIFY(text.contains(
            Squeezed(QStringLiteral("34 - ") + Verde + QStringLiteral(" - 1 VOTOS - 33,33 %"))));

        // The digest is the file's, in groups of four.
        const QString digest = Sha256OfFile(QStringLiteral("qxa"));
        QCOMPARE(document.digest, digest);
        QCOMPARE(PrintoutDigest::Grouped(digest).split(QLatin1Char(' ')).size(), 16);
        QVERIFY(text.contains(digest));

        // The turnout of each class, on the second page, in natural order.
        const QString second = Squeezed(PdfText(pdf, 2));
        QVERIFY(second.contains(QStringLiteral("COMPARECIMENTOPORSÉRIE/TURMA")));
        const qsizetype a = second.indexOf(QStringLiteral("1A4375,00%"));
        const qsizetype b = second.indexOf(QStringLiteral("2B3133,33%"));
        const qsizetype c = second.indexOf(QStringLiteral("10A200,00%"));
        QVERIFY2(a >= 0 && b > a && c > b, qPrintable(second));
        QVERIFY(second.contains(QStringLiteral("Total9444,44%")));
        QVERIFY(second.contains(Squeezed(QStringLiteral("Os votos não são contados por turma"))));

        // The QR code holds the counts per choice and the digest.
        QCOMPARE(QrCodes(pdf), QStringLiteral("QUORVIX APURACAO 1.3.35\nCHAPA 12: 2\nCHAPA 34: "
                                              "1\nBRANCOS: 1\nNULOS: 0\nSHA256: ") +
                                   digest);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void tieIsMarkedOnThePage_data() { TestEngines::AddEngineRows(); }
    void tieIsMarkedOnThePage() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db, true);
        WritePrintout(TElectionPrintout::Tally());
        const TResultDocument document = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        QVERIFY(document.figuras.EmpateNoPrimeiroLugar());
        TFormRelatorioResultado form(nullptr, document);
        form.ExportPdf(QStringLiteral("empate.pdf"));
        if (engine == DbEngine::SQLite)
            CopyShot(QStringLiteral("empate.pdf"), QStringLiteral("empate.pdf"));
        const QString first = Squeezed(PdfText(QStringLiteral("empate.pdf"), 1));
        QVERIFY(first.contains(QStringLiteral("HOUVEEMPATE")));
        QVERIFY(!first.contains(QStringLiteral("CHAPAMAISVOTADA")));
        QCOMPARE(TFormProjecao(nullptr, document).Conclusao(), QStringLiteral("HOUVE EMPATE"));
    }

    void printedZeroReport_data() { TestEngines::AddEngineRows(); }
    void printedZeroReport() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        db.Exec(QStringLiteral("delete from votacao where VOTO <> ''"));
        WritePrintout(TElectionPrintout::ZeroReport());
        // Votes cast after the zero report do not change it.
        AddVote(db, QStringLiteral("12"));

        TFormRelatorioResultado form(nullptr,
                                     TResultDocument::Read(TResultDocument::Kind::Zeresima));
        form.ExportPdf(QStringLiteral("zeresima.pdf"));
        if (engine == DbEngine::SQLite)
            CopyShot(QStringLiteral("zeresima.pdf"), QStringLiteral("zeresima.pdf"));
        const QString text = Squeezed(PdfText(QStringLiteral("zeresima.pdf")));
        QVERIFY(text.contains(QStringLiteral("ZERÉSIMA")));
        for (const QString& line : ReadPrintoutLines(QStringLiteral("qxz")))
            QVERIFY2(text.contains(Squeezed(line)), qPrintable(line));
        QVERIFY(text.contains(Sha256OfFile(QStringLiteral("qxz"))));
        // Neither chart nor classes: the zero report shows that the box is empty.
        QVERIFY(!text.contains(QStringLiteral("COMPARECIMENTO")));
        QVERIFY(!text.contains(QStringLiteral("CHAPAMAISVOTADA")));
        QVERIFY(QrCodes(QStringLiteral("zeresima.pdf"))
                    .startsWith(QStringLiteral("QUORVIX ZERESIMA 1.3.35\nCHAPA 12: 0\nCHAPA 34: "
                                               "0\nBRANCOS: 0\nNULOS: 0\nSHA256: ")));
    }

    void spreadsheetReadsBack_data() { TestEngines::AddEngineRows(); }
    void spreadsheetReadsBack() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        WritePrintout(TElectionPrintout::Tally());
        ResultCsv::Write(TResultDocument::Read(TResultDocument::Kind::Apuracao),
                         QStringLiteral("apuracao.csv"));
        QFile file(QStringLiteral("apuracao.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = ReadCsv(bytes.mid(3));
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
        QCOMPARE(rows.at(1), QStringList({"12", cell, "1", "100,00"}));
        QVERIFY2(rows.contains(QStringList({cell, "1", "1", "100,00"})),
                 qPrintable(rows.last().join(QLatin1Char('|'))));
    }

    // The tally's PDF and its QR code carry the head of the record at the close and the count
    // of acts up to it; acts after the close change neither. The zero report carries the head
    // it was printed under, before the start.
    void printedRecordAnchors_data() { TestEngines::AddEngineRows(); }
    void printedRecordAnchors() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        ActRecord::Prepare(TConnection::New()->GetConnection());
        ActRecord::Record(ActRecord::Act::TurnoAberto, QStringLiteral("MANHÃ"));
        const QString beforeStart = ActRecord::Record(QStringLiteral("Teste"), QString()).hash;
        ActRecord::Record(ActRecord::Act::EleicaoIniciada, QString());
        ActRecord::Record(ActRecord::Act::TurnoFechado, QString());
        const QString atClose = ActRecord::Record(ActRecord::Act::EleicaoEncerrada, QString()).hash;
        ActRecord::Record(ActRecord::Act::Login, QString());

        WritePrintout(TElectionPrintout::Tally());
        const TResultDocument tally = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        QCOMPARE(tally.registro, atClose);
        QCOMPARE(tally.atos, 6);
        TFormRelatorioResultado(nullptr, tally).ExportPdf(QStringLiteral("apuracao.pdf"));
        const QString text = Squeezed(PdfText(QStringLiteral("apuracao.pdf")));
        QVERIFY2(text.contains(atClose), qPrintable(text));
        QVERIFY2(text.contains(Squeezed(QStringLiteral("hash no encerramento (6 atos):"))),
                 qPrintable(text.mid(text.indexOf(QStringLiteral("REGISTRODEOCORR")), 300)));
        QVERIFY(
            QrCodes(QStringLiteral("apuracao.pdf"))
                .endsWith(QStringLiteral("\nREGISTRO: ") + atClose + QStringLiteral("\nATOS: 6")));

        WritePrintout(TElectionPrintout::ZeroReport());
        const TResultDocument zero = TResultDocument::Read(TResultDocument::Kind::Zeresima);
        QCOMPARE(zero.registro, beforeStart);
        TFormRelatorioResultado(nullptr, zero).ExportPdf(QStringLiteral("zeresima.pdf"));
        QVERIFY(Squeezed(PdfText(QStringLiteral("zeresima.pdf"))).contains(beforeStart));
        QVERIFY(QrCodes(QStringLiteral("zeresima.pdf"))
                    .contains(QStringLiteral("\nREGISTRO: ") + beforeStart +
                              QStringLiteral("\nATOS: 3")));

        // The printed record: every act with its short hash, the last hash in full.
        const QList<OcorrenciaRow> rows =
            OcorrenciasTable::All(TConnection::New()->GetConnection());
        TFormRelatorioOcorrencias(nullptr, rows).ExportPdf(QStringLiteral("ocorrencias.pdf"));
        const QString record = Squeezed(PdfText(QStringLiteral("ocorrencias.pdf")));
        QVERIFY(record.contains(Squeezed(QStringLiteral("REGISTRO DE OCORRÊNCIAS"))));
        for (const OcorrenciaRow& row : rows) {
            QVERIFY2(record.contains(ActRecord::Short(row.hash)), qPrintable(row.ato));
            QVERIFY2(record.contains(Squeezed(row.ato)), qPrintable(row.ato));
        }
        QVERIFY(record.contains(rows.last().hash));
        QVERIFY(record.contains(QStringLiteral("Presidentedamesa")));
        QVERIFY(record.contains(Squeezed(QStringLiteral("Registro íntegro"))));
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
        ActRecord::Prepare(TConnection::New()->GetConnection());
        ActRecord::Record(ActRecord::Act::TurnoFechado, QString());
        const QString atClose = ActRecord::Record(ActRecord::Act::EleicaoEncerrada, QString()).hash;
        DialogRecorder dialogs;

        const TTallyCheck closed = TTallyCheck::Run(QString(), atClose.toUpper());
        QVERIFY(closed.Passed());
        QVERIFY(closed.record.HeadMatches());
        QVERIFY(closed.Report().contains(QStringLiteral("Nenhum ato depois do encerramento.")));

        ActRecord::Record(ActRecord::Act::Ferramentas, QStringLiteral("Exportar: x.sqlite"));
        const TTallyCheck after = TTallyCheck::Run(QString(), atClose);
        QVERIFY(after.Passed());
        QCOMPARE(after.record.afterClose.size(), 1);
        const QStringList report = after.Report();
        QVERIFY(report.contains(QStringLiteral("1 ato(s) depois do encerramento:")));
        QVERIFY(report.last().contains(QStringLiteral("Exportar: x.sqlite")));

        const QStringList wrongHead = TTallyCheck::Run(QString(), QString(64, 'b')).Report();
        QCOMPARE(wrongHead.first(), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TTallyCheck::Run(QString(), QStringLiteral("12")));

        db.Exec(QStringLiteral("update ocorrencias set DETALHE = 'x' where ID = 2"));
        const TTallyCheck changed = TTallyCheck::Run();
        QVERIFY(!changed.Passed());
        QCOMPARE(changed.record.chain.brokenAt, 2);
        QCOMPARE(changed.Report().first(), QStringLiteral("A APURAÇÃO NÃO CONFERE"));
        QVERIFY(changed.Report().join('\n').contains(
            QStringLiteral("O REGISTRO FOI ALTERADO a partir do ato nº 2")));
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
        const QString digest = Sha256OfFile(QStringLiteral("qxa"));
        DialogRecorder dialogs;
        // Some hours later: the time of the printout comes from the file.
        Clock::SetNowForTests([] { return Now.addSecs(3 * 3600); });

        const TTallyCheck untouched = TTallyCheck::Run(PrintoutDigest::Grouped(digest).toUpper());
        QVERIFY(untouched.Passed());
        QVERIFY(untouched.TypedMatches());
        QCOMPARE(untouched.differingLine, 0);
        QCOMPARE(untouched.rebuiltDigest, digest);
        QCOMPARE(untouched.Report().first(), QStringLiteral("A APURAÇÃO CONFERE"));
        QVERIFY(TTallyCheck::Run().Passed());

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
        db.Exec(QStringLiteral("update votacao set VOTO = '34' where ID = :ID"),
                {{QStringLiteral("ID"), id}});
        const TTallyCheck changed = TTallyCheck::Run(digest);
        QVERIFY(!changed.Passed());
        QVERIFY(!changed.FileMatches());
        QVERIFY(!changed.TypedMatches());
        const QStringList lines = ReadPrintoutLines(QStringLiteral("qxa"));
        const QString slateLine = QStringLiteral("12 - CHAPA AZUL - 2 VOTOS - 66,67 %");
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
        AddSlate(db, QStringLiteral("CHAPA SEM NÚMERO"), QString());
        DialogRecorder dialogs;
        QString message;
        try {
            TTallyCheck::Run();
        } catch (const QuorvixError& error) {
            message = error.Text();
        }
        QCOMPARE(message, QStringLiteral("A contagem dos votos falhou.\nA chapa \"CHAPA SEM "
                                         "NÚMERO\" não tem número cadastrado."));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void figuresOfAPrintout_data() {
        QTest::addColumn<QStringList>("slates");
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
        QTest::newRow("dashes in a name")
            << QStringList{"7 - A - B - C - 5 VOTOS - 100,00 %"} << QList<int>{0};
    }
    void figuresOfAPrintout() {
        QFETCH(QStringList, slates);
        QFETCH(QList<int>, first);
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
        lines.removeAt(4);
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TPrintoutFigures::Parse(lines));
    }

    void closingKeepsThePdfAndSpreadsheet_data() { TestEngines::AddEngineRows(); }

    // The close writes the tally, its PDF and its spreadsheet; the panel prints and projects it.
    void closingKeepsThePdfAndSpreadsheet() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
        ModalRecorder modal;
        QStringList previewActions;
        QSize previewSize;
        bool projected = false;
        modal.OnWindow(QStringLiteral("TFormPainelTexto"), [](QDialog* panel) {
            auto* print = panel->findChild<QPushButton*>(QStringLiteral("BitBtnImprimir"));
            auto* project = panel->findChild<QPushButton*>(QStringLiteral("BitBtnProjetar"));
            if (print == nullptr || project == nullptr)
                return int(QDialog::Accepted);
            print->click();
            project->click();
            return int(QDialog::Rejected);
        });
        modal.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&](QDialog* preview) {
            previewSize = preview->frameGeometry().size();
            for (QAction* action : preview->findChildren<QAction*>())
                previewActions << action->objectName();
            return int(QDialog::Rejected);
        });
        modal.OnWindow(QStringLiteral("TFormProjecao"), [&projected](QDialog* projector) {
            projected = projector->isFullScreen();
            return int(QDialog::Rejected);
        });

        TFormIniciaEleicao form;
        form.CloseElection();

        QVERIFY(dialogs.Unexpected().isEmpty());
        QCOMPARE(modal.Shown(),
                 QStringList({"TFormPainelTexto", "QPrintPreviewDialog", "TFormProjecao"}));
        QVERIFY(previewActions.contains(QStringLiteral("ActionExportarPDF")));
        QVERIFY(previewActions.contains(QStringLiteral("ActionExportarCSV")));
        QVERIFY(previewActions.contains(QStringLiteral("ActionProjetar")));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(previewSize.width() <= screen.width() && previewSize.height() <= screen.height());
        QVERIFY(projected);
        QVERIFY(Run(QStringLiteral("pdfinfo"), {QStringLiteral("apuracao.pdf")})
                    .contains(QStringLiteral("Pages:")));
        QVERIFY(Squeezed(PdfText(QStringLiteral("apuracao.pdf")))
                    .contains(Sha256OfFile(QStringLiteral("qxa"))));
        QFile csv(QStringLiteral("apuracao.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBFNúmero;Chapa;Votos;Percentual\r\n"));
    }

    // A 1366 x 768 laptop, with its task bar: the whole preview stays on the screen.
    void previewFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 728) << QSize(900, 688);
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1040) << QSize(900, 1000);
        QTest::newRow("unknown") << QRect() << QSize(900, 1000);
    }
    void previewFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QSize, expected);
        QCOMPARE(ReportPreview::FittedSize(QSize(900, 1000), available), expected);
    }

    void projectorView() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        WritePrintout(TElectionPrintout::Tally());
        TFormProjecao projector(nullptr, TResultDocument::Read(TResultDocument::Kind::Apuracao));
        QCOMPARE(projector.Conclusao(), QStringLiteral("VENCEDORA: 12 - CHAPA AZUL"));
        projector.resize(1366, 768);
        projector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&projector));
        SaveShot(&projector, QStringLiteral("projetor.png"));
        QTest::keyClick(&projector, Qt::Key_Escape);
        QVERIFY(!projector.isVisible());
        QCOMPARE(projector.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
