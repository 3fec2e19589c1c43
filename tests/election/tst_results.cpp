/*
 * Checks an election's result documents from end to end. A seeded election's tally or zero report
 * is written as a printout, read back as a TResultDocument and exported to PDF. The PDF is then
 * read as an outside reader would read it: pdftotext gives its text, pdfinfo its page count, and
 * pdftoppm with zbarimg its QR codes. That text is compared with the printout's own lines, its
 * SHA-256 digest and the act record's hashes. Most tests run once per database engine, and init
 * pins the clock to Now so printed times stay fixed.
 */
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
#include "rules/results/PrintoutFigures.h"
#include "tests/rules/ResultsElection.h"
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
using namespace ResultsElection;

namespace {

// Returns the program's standard output. If the program does not finish within two minutes or
// exits non-zero, it returns a bracketed message with the program name and its error output
// instead, so a failing tool shows up in the text the caller searches.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Removes all whitespace so layout differences in the extracted text do not matter; "SÃO JOSÉ -
// SP" becomes "SÃOJOSÉ-SP", so both sides of a comparison must be squeezed.
QString Squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Gives the text of the whole PDF, or with page above zero only that page through -f and -l;
// -layout keeps columns side by side, and "-" sends the text to standard output.
QString PdfText(const QString& pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return Run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

// Reads the page count from pdfinfo's "Pages:" line and returns 0 when the line is missing,
// including when Run returned its failure text.
int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// What a phone would read: every QR code of the pages rendered as a printer would.
QString QrCodes(const QString& pdf) {
    // pdftoppm writes one PNG per page at 150 dpi next to the PDF, named from this prefix.
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/pagina");
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf, prefix});
    QStringList pages;
    // Collects every file matching pagina*.png in the PDF's folder as full paths, sorted by name.
    for (const QString& png :
         QDir(QFileInfo(pdf).absolutePath())
             .entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        pages << QFileInfo(pdf).absolutePath() + QLatin1Char('/') + png;
    QProcess zbar;
    // --raw prints only each code's payload, one per line, and -q drops the summary, so the output
    // is just the decoded content; trimmed removes the final newline.
    zbar.start(QStringLiteral("zbarimg"),
               QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} << pages);
    zbar.waitForFinished(120000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Every Clock reading during a test returns the fixed Now, so printed times do not depend
        // on when the test runs.
        Clock::SetNowForTests([] { return Now; });
    }
    // An empty function restores the real clock for the tests that follow.
    void cleanup() { Clock::SetNowForTests({}); }

    // Supplies one row per database engine, read by QFETCH(DbEngine, engine) in the test.
    void printedTally_data() { TestEngines::AddEngineRows(); }

    // The PDF a school files: read back from the file as any reader would.
    void printedTally() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        // Makes the code under test use this temporary database before it is seeded and read.
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        // Writes the tally printout that TResultDocument::Read reads back; the digest checked
        // below is the digest of that file.
        WritePrintout(TElectionPrintout::Tally());
        // Records dialogs so that the end of the test can require that none appeared.
        DialogRecorder dialogs;

        const TResultDocument document = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        TFormRelatorioResultado form(nullptr, document);
        const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("apuracao.pdf"));
        form.ExportPdf(pdf);
        // Only the SQLite row keeps a copy of the PDF among the shots.
        if (engine == DbEngine::SQLite)
            CopyShot(pdf, QStringLiteral("apuracao.pdf"));

        // The tally takes exactly two pages, with the class turnout on the second.
        QCOMPARE(PdfPages(pdf), 2);
        const QString text = Squeezed(PdfText(pdf));
        for (const QString& expected :
             {QStringLiteral("ESCOLA ESTADUAL"), QStringLiteral("SÃO JOSÉ - SP"),
              QStringLiteral("GRÊMIO 2023"), QStringLiteral("BOLETIM DE APURAÇÃO"),
              QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("MARIA DA CONCEIÇÃO"),
              QStringLiteral("CHAPA MAIS VOTADA: 12 - CHAPA AZUL")})
            QVERIFY2(text.contains(Squeezed(expected)), qPrintable(expected));
        // This election has no tie, so the tie notice must be absent.
        QVERIFY(!text.contains(QStringLiteral("HOUVEEMPATE")));

        // Every line of the printout, in its order.
        const QStringList lines = ReadPrintoutLines(QStringLiteral("qxa"));
        // Guards against an empty or truncated printout passing the order check below with nothing
        // to compare.
        QVERIFY(lines.size() > 30);
        qsizetype at = 0;
        for (const QString& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            // Each line is searched from just past the previous match, so the lines must appear in
            // the same order as in the printout. Blank lines are skipped because they squeeze to
            // nothing.
            const qsizetype found = text.indexOf(Squeezed(line), at);
            QVERIFY2(found >= 0,
                     qPrintable(QStringLiteral("linha ausente ou fora de ordem: ") + line));
            at = found + 1;
        }
        // Slate 34 has 1 of the 3 slate votes (2 + 1 in the QR code below), which gives 33,33 %,
        // so the blank vote is left out of the base.
        QVERIFY(text.contains(
            Squeezed(QStringLiteral("34 - ") + Verde + QStringLiteral(" - 1 VOTOS - 33,33 %"))));

        // The digest is the file's, in groups of four.
        const QString digest = Sha256OfFile(QStringLiteral("qxa"));
        // The digest stored in the document must equal a fresh SHA-256 of the printout file.
        QCOMPARE(document.digest, digest);
        // A SHA-256 in hex has 64 characters, so groups of four give 16 groups separated by
        // spaces.
        QCOMPARE(PrintoutDigest::Grouped(digest).split(QLatin1Char(' ')).size(), 16);
        // The ungrouped digest is found because squeezing removed the spaces between the groups.
        QVERIFY(text.contains(digest));

        // The turnout of each class, on the second page, in natural order.
        const QString second = Squeezed(PdfText(pdf, 2));
        QVERIFY(second.contains(QStringLiteral("COMPARECIMENTOPORSÉRIE/TURMA")));
        // Squeezed rows fuse the class and its figures, as in 1A followed by its numbers and
        // 75,00%. Requiring 1A, 2B and 10A in that order checks natural order, since a plain
        // string sort would put 10A before 1A.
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
        // Exporting must run without any message box.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void tieIsMarkedOnThePage_data() { TestEngines::AddEngineRows(); }
    void tieIsMarkedOnThePage() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The second argument seeds a tie for first place, which the document check below confirms
        // before the PDF is made.
        SmallElection(db, true);
        WritePrintout(TElectionPrintout::Tally());
        const TResultDocument document = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        QVERIFY(document.figuras.EmpateNoPrimeiroLugar());
        TFormRelatorioResultado form(nullptr, document);
        form.ExportPdf(QStringLiteral("empate.pdf"));
        if (engine == DbEngine::SQLite)
            CopyShot(QStringLiteral("empate.pdf"), QStringLiteral("empate.pdf"));
        // Only page one is read, where the headline result is printed.
        const QString first = Squeezed(PdfText(QStringLiteral("empate.pdf"), 1));
        QVERIFY(first.contains(QStringLiteral("HOUVEEMPATE")));
        // With a tie, the winning-slate line is replaced by the notice rather than printed beside
        // it.
        QVERIFY(!first.contains(QStringLiteral("CHAPAMAISVOTADA")));
        // The projector gives the same tie conclusion as the page.
        QCOMPARE(TFormProjecao(nullptr, document).Conclusao(), QStringLiteral("HOUVE EMPATE"));
    }

    void printedZeroReport_data() { TestEngines::AddEngineRows(); }
    void printedZeroReport() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        SmallElection(db);
        // Deletes every row with a non-empty VOTO, leaving an empty box for the zero report.
        db.Exec(QStringLiteral("delete from votacao where VOTO <> ''"));
        WritePrintout(TElectionPrintout::ZeroReport());
        // Votes cast after the zero report do not change it.
        AddVote(db, QStringLiteral("12"));

        // The document is read after the extra vote, yet the QR check below still requires zero
        // for slate 12.
        TFormRelatorioResultado form(nullptr,
                                     TResultDocument::Read(TResultDocument::Kind::Zeresima));
        form.ExportPdf(QStringLiteral("zeresima.pdf"));
        if (engine == DbEngine::SQLite)
            CopyShot(QStringLiteral("zeresima.pdf"), QStringLiteral("zeresima.pdf"));
        const QString text = Squeezed(PdfText(QStringLiteral("zeresima.pdf")));
        QVERIFY(text.contains(QStringLiteral("ZERÉSIMA")));
        // Unlike the tally check, each line's presence is checked here but not its order.
        for (const QString& line : ReadPrintoutLines(QStringLiteral("qxz")))
            QVERIFY2(text.contains(Squeezed(line)), qPrintable(line));
        QVERIFY(text.contains(Sha256OfFile(QStringLiteral("qxz"))));
        // Neither chart nor classes: the zero report shows that the box is empty.
        QVERIFY(!text.contains(QStringLiteral("COMPARECIMENTO")));
        QVERIFY(!text.contains(QStringLiteral("CHAPAMAISVOTADA")));
        // Uses startsWith because the digest that follows is already checked in the text above.
        QVERIFY(QrCodes(QStringLiteral("zeresima.pdf"))
                    .startsWith(QStringLiteral("QUORVIX ZERESIMA 1.3.35\nCHAPA 12: 0\nCHAPA 34: "
                                               "0\nBRANCOS: 0\nNULOS: 0\nSHA256: ")));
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
        // Prepare sets up the act record on the current connection before any act is recorded.
        ActRecord::Prepare(TConnection::New()->GetConnection());
        ActRecord::Record(ActRecord::Act::TurnoAberto, QStringLiteral("MANHÃ"));
        // Records an act with free text; its hash is the head of the record just before the
        // election starts.
        const QString beforeStart = ActRecord::Record(QStringLiteral("Teste"), QString()).hash;
        ActRecord::Record(ActRecord::Act::EleicaoIniciada, QString());
        ActRecord::Record(ActRecord::Act::TurnoFechado, QString());
        // Takes the head at the close; the Login recorded next must not reach the tally.
        const QString atClose = ActRecord::Record(ActRecord::Act::EleicaoEncerrada, QString()).hash;
        ActRecord::Record(ActRecord::Act::Login, QString());

        WritePrintout(TElectionPrintout::Tally());
        const TResultDocument tally = TResultDocument::Read(TResultDocument::Kind::Apuracao);
        QCOMPARE(tally.registro, atClose);
        // Six counts the five acts recorded above up to the close plus one already in the record
        // before them, and leaves out the Login. By the same count the zero report's head carries
        // three.
        QCOMPARE(tally.atos, 6);
        TFormRelatorioResultado(nullptr, tally).ExportPdf(QStringLiteral("apuracao.pdf"));
        const QString text = Squeezed(PdfText(QStringLiteral("apuracao.pdf")));
        QVERIFY2(text.contains(atClose), qPrintable(text));
        QVERIFY2(text.contains(Squeezed(QStringLiteral("hash no encerramento (6 atos):"))),
                 qPrintable(text.mid(text.indexOf(QStringLiteral("REGISTRODEOCORR")), 300)));
        QVERIFY(
            QrCodes(QStringLiteral("apuracao.pdf"))
                .endsWith(QStringLiteral("\nREGISTRO: ") + atClose + QStringLiteral("\nATOS: 6")));

        // The zero report is written after the close, yet it carries the head from before the
        // start.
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
        // Exports every row of the record table to its own PDF.
        TFormRelatorioOcorrencias(nullptr, rows).ExportPdf(QStringLiteral("ocorrencias.pdf"));
        const QString record = Squeezed(PdfText(QStringLiteral("ocorrencias.pdf")));
        QVERIFY(record.contains(Squeezed(QStringLiteral("REGISTRO DE OCORRÊNCIAS"))));
        for (const OcorrenciaRow& row : rows) {
            // Each act must appear with its short hash and its text.
            QVERIFY2(record.contains(ActRecord::Short(row.hash)), qPrintable(row.ato));
            QVERIFY2(record.contains(Squeezed(row.ato)), qPrintable(row.ato));
        }
        // The last act's hash is printed in full.
        QVERIFY(record.contains(rows.last().hash));
        QVERIFY(record.contains(QStringLiteral("Presidentedamesa")));
        QVERIFY(record.contains(Squeezed(QStringLiteral("Registro íntegro"))));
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
        // The result panel clicks print and then project, and returns Rejected. If either button
        // is missing it only accepts, so the Shown list below would lack the next two windows.
        modal.OnWindow(QStringLiteral("TFormPainelTexto"), [](QDialog* panel) {
            auto* print = panel->findChild<QPushButton*>(QStringLiteral("BitBtnImprimir"));
            auto* project = panel->findChild<QPushButton*>(QStringLiteral("BitBtnProjetar"));
            if (print == nullptr || project == nullptr)
                return int(QDialog::Accepted);
            print->click();
            project->click();
            return int(QDialog::Rejected);
        });
        // The preview is rejected once its frame size and its action names are captured.
        modal.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&](QDialog* preview) {
            previewSize = preview->frameGeometry().size();
            for (QAction* action : preview->findChildren<QAction*>())
                previewActions << action->objectName();
            return int(QDialog::Rejected);
        });
        // Records whether the projection opened full screen.
        modal.OnWindow(QStringLiteral("TFormProjecao"), [&projected](QDialog* projector) {
            projected = projector->isFullScreen();
            return int(QDialog::Rejected);
        });

        TFormIniciaEleicao form;
        // Answers the question expected above and opens the result panel, whose windows the
        // handlers above record.
        form.CloseElection();

        // Any dialog other than the expected question fails the test here.
        QVERIFY(dialogs.Unexpected().isEmpty());
        // This order shows that printing opens the preview before projecting opens the projector.
        QCOMPARE(modal.Shown(),
                 QStringList({"TFormPainelTexto", "QPrintPreviewDialog", "TFormProjecao"}));
        QVERIFY(previewActions.contains(QStringLiteral("ActionExportarPDF")));
        QVERIFY(previewActions.contains(QStringLiteral("ActionExportarCSV")));
        QVERIFY(previewActions.contains(QStringLiteral("ActionProjetar")));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The preview's frame, decorations included, must fit inside the available screen area.
        QVERIFY(previewSize.width() <= screen.width() && previewSize.height() <= screen.height());
        QVERIFY(projected);
        QVERIFY(Run(QStringLiteral("pdfinfo"), {QStringLiteral("apuracao.pdf")})
                    .contains(QStringLiteral("Pages:")));
        QVERIFY(Squeezed(PdfText(QStringLiteral("apuracao.pdf")))
                    .contains(Sha256OfFile(QStringLiteral("qxa"))));
        QFile csv(QStringLiteral("apuracao.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The CSV starts with the UTF-8 byte order mark, uses semicolons and CRLF line ends, and
        // begins with its header row.
        QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBFNúmero;Chapa;Votos;Percentual\r\n"));
    }

    // A 1366 x 768 laptop, with its task bar: the whole preview stays on the screen.
    void previewFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("expected");
        // 768 minus a 40-pixel task bar leaves 728 available. The requested height of 1000 is cut
        // to 688, which is 40 less than available, and the width of 900 is kept.
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 728) << QSize(900, 688);
        // 1040 available is more than 1000, so the requested size stands.
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1040) << QSize(900, 1000);
        // An empty rectangle, with no screen known, leaves the requested size unchanged.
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
        // Slate 12 leads with 2 votes to 1, so the conclusion names it the winner.
        QCOMPARE(projector.Conclusao(), QStringLiteral("VENCEDORA: 12 - CHAPA AZUL"));
        projector.resize(1366, 768);
        projector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&projector));
        SaveShot(&projector, QStringLiteral("projetor.png"));
        // Escape closes the projector as a rejected dialog.
        QTest::keyClick(&projector, Qt::Key_Escape);
        QVERIFY(!projector.isVisible());
        QCOMPARE(projector.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
