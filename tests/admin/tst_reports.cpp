/*
 * Qt Test suite for the voter reports: the sheet of voting receipt slips and the signature list of
 * voters. Each test builds a report form and then does one of two things. It calls Paginate and
 * walks the returned pages, with their placed bands, against the form's TReport band definitions,
 * or it exports or prints a PDF and reads it back with the external pdftotext and pdfinfo tools.
 * init fixes the clock before every test so the printed timestamp is predictable, and cleanup
 * clears that override. The database tests run on a temporary installation, once per engine row.
 * The UI tests answer modal dialogs through ModalRecorder and collect message boxes through
 * DialogRecorder.
 */
#include "admin/FormInicial.h"
#include "admin/reports/FormRelatorioEleitores.h"
#include "admin/reports/FormRelatorioEtiquetas.h"
#include "admin/search/FormBuscaEleitores.h"
#include "core/Clock.h"
#include "data/CRUDEleitor.h"
#include "election/reports/ReportLayout.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlField>
#include <QToolButton>
#include <QtTest>

namespace {

// These strings are fed into the reports and then searched for in the extracted PDF text, so any
// accented characters must survive the round trip.
const QString School = QStringLiteral("E.E. PROFESSORA ANA NERY");
const QString Title = QStringLiteral("ELEIÇÃO DO GRÊMIO 2025");
const QString Footer = QStringLiteral("Desenvolvido por - Equipe Quorvix - www.quorvix.com.br");

// Rows shaped as a voter search returns them.
DataSet Voters(int count, const QString& serie = QStringLiteral("3A")) {
    QSqlRecord columns;
    for (const QString& name : {QStringLiteral("ID"), QStringLiteral("SERIE"),
                                QStringLiteral("NOME"), QStringLiteral("RA")})
        columns.append(QSqlField(name, QMetaType(QMetaType::QString)));
    QVector<QSqlRecord> rows;
    for (int i = 1; i <= count; ++i) {
        // Each row starts as a copy of the column record, so every row carries the same four
        // fields.
        QSqlRecord row = columns;
        row.setValue(QStringLiteral("ID"), QString::number(i));
        row.setValue(QStringLiteral("SERIE"), serie);
        // The name is zero-padded to three decimal digits, so row 7 becomes "ELEITOR NUMERO 007".
        // The shared prefix lets the tests count the printed rows.
        row.setValue(QStringLiteral("NOME"),
                     QStringLiteral("ELEITOR NUMERO %1").arg(i, 3, 10, QChar(u'0')));
        row.setValue(QStringLiteral("RA"), QString::number(70000 + i));
        rows << row;
    }
    return DataSet(columns, rows);
}

// The text of a PDF (or of one of its pages), as a reader copies it out.
QString PdfText(const QString& path, int page = 0) {
    QStringList arguments;
    // A positive page makes -f and -l both name that page, so only it is extracted. Page 0
    // extracts the whole document.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // "-" makes pdftotext write to standard output, which is read below.
    arguments << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    // On a timeout or a non-zero exit the result is a diagnostic holding stderr instead of text.
    // Tests that print the text on failure then show why.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("pdftotext falhou: ") +
               QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line. It returns -1 on a timeout or when that line
// is missing, and -1 never equals an expected count.
int PdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(60000))
        return -1;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch match = pages.match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// `placed.band` indexes into `report.bands`, so each placed band is mapped to its definition's
// name, keeping the page's placement order.
QStringList BandNames(const TReport& report, const TReportPage& page) {
    QStringList names;
    for (const TPlacedBand& placed : page.bands)
        names << report.bands.at(placed.band).name;
    return names;
}

// The raw form is handed straight to the shared_ptr, which owns it from then on. The chained
// setters supply the version, title, school and footer that the header and footer tests later look
// for in the PDF.
std::shared_ptr<IFormRelatorioEleitores> SignatureList(const DataSet& voters) {
    auto* form = new TFormRelatorioEleitores(nullptr);
    std::shared_ptr<IFormRelatorioEleitores> list(form);
    list->SetAppVersao(QStringLiteral("Quorvix - 1.3.35"))
        .SetTitulo(TFormRelatorioEleitores::TituloPadrao)
        .SetInstituicao(School)
        .SetRodape(Footer)
        .SetDataSet(voters);
    return list;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fixed clock makes the date and time printed on each page known in advance, and the header
    // test searches for that exact stamp.
    void init() {
        Clock::SetNowForTests([] { return QDateTime(QDate(2025, 10, 5), QTime(14, 30, 9)); });
    }
    // Clears the override set in init, so the next test starts without a fixed clock.
    void cleanup() { Clock::SetNowForTests(nullptr); }

    void receiptSheetIsOnePageOf36Slips();
    // Adds one row per database engine, so the test below runs once for each engine.
    void receiptSheetReadsSchoolRecord_data() { TestEngines::AddEngineRows(); }
    void receiptSheetReadsSchoolRecord();
    void signatureListPaginates_data();
    void signatureListPaginates();
    void signatureListPrintsHeaderAndFooterOnEveryPage();
    void signatureListPrintsLongNamesWhole();
    void signatureListOfSearchByClass_data() { TestEngines::AddEngineRows(); }
    void signatureListOfSearchByClass();
    void printsThePagesChosenInThePrintDialog();
    void previewPrintsAndExportsPdf();
    void openedFromStartFormAndVoterSearch();
};

void TestReports::receiptSheetIsOnePageOf36Slips() {
    TempInstallation install;
    TFormRelatorioEtiquetas form(nullptr);
    form.SetNomeEscola(School).SetTitulo(Title);
    const QList<TReportPage> pages = form.Paginate();
    QCOMPARE(pages.size(), 1);
    const TReport& report = form.ReportBands();
    // The page holds twelve RLBand1 bands. Each carries three slips, whose labels are suffixed 1
    // to 3, so the page has 12 × 3 = 36 slips, the count checked in the PDF below.
    QCOMPARE(BandNames(report, pages.constFirst()), QStringList(12, QStringLiteral("RLBand1")));
    // The twelve rows fit inside the page's margins.
    QVERIFY(pages.constFirst().bands.constLast().rect.bottom() <=
            report.pageSize.height() - report.margins.bottom());
    for (int slip = 1; slip <= 3; ++slip) {
        QCOMPARE(form.Label(QStringLiteral("RLLabelTitulo%1").arg(slip)), Title);
        QCOMPARE(form.Label(QStringLiteral("RLLabelNomeEscola%1").arg(slip)), School);
    }

    const QString pdf = install.FilePath(QStringLiteral("comprovantes.pdf"));
    form.ExportPdf(pdf);
    // All four texts appear once per slip, so each is counted 36 times on the single exported
    // page.
    QCOMPARE(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("Comprovante de Votação")), 36);
    QCOMPARE(text.count(School), 36);
    QCOMPARE(text.count(Title), 36);
    QCOMPARE(text.count(QStringLiteral("RA / RG_")), 36);
}

void TestReports::receiptSheetReadsSchoolRecord() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    // Without a school the slips print without its name and title.
    {
        // New reads the school from the database. Here no institution row is set up, so the name
        // label stays empty, yet the full set of 36 slips still prints.
        auto sheet = TFormRelatorioEtiquetas::New(nullptr);
        QCOMPARE(sheet->Paginate().size(), 1);
        QCOMPARE(sheet->Label(QStringLiteral("RLLabelNomeEscola1")), QString());
        const QString pdf = install.FilePath(QStringLiteral("vazio.pdf"));
        sheet->ExportPdf(pdf);
        QCOMPARE(PdfText(pdf).count(QStringLiteral("Comprovante de Votação")), 36);
    }
    // The institution table is emptied first, so the inserted record with ID 1 is the only row a
    // new sheet can read.
    db.Exec(QStringLiteral("delete from instituicao"));
    db.Exec(QStringLiteral("insert into instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, "
                           "RESPONSAVEL, EMAIL, TELEFONE) values (1, '2025-01-01', :NOME, :TITULO, "
                           "'SAO PAULO', 'SP', 'RITA', 'a@b.c', '(11) 1111-1111')"),
            {{QStringLiteral("NOME"), School}, {QStringLiteral("TITULO"), Title}});
    // This sheet is created after the insert. Only a sheet built afterwards sees the record, which
    // then reaches the third slip's name and the second slip's title.
    auto sheet = TFormRelatorioEtiquetas::New(nullptr);
    sheet->Paginate();
    QCOMPARE(sheet->Label(QStringLiteral("RLLabelNomeEscola3")), School);
    QCOMPARE(sheet->Label(QStringLiteral("RLLabelTitulo2")), Title);
}

// The rows name layout boundaries. An empty search still yields one page. At 41 voters the first
// page is full and the summary goes to page two. At 125 voters everything fits on three pages, and
// one more row forces a fourth.
void TestReports::signatureListPaginates_data() {
    QTest::addColumn<int>("voters");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty search") << 0 << 1;
    QTest::newRow("one voter") << 1 << 1;
    QTest::newRow("first page full, summary spills over") << 41 << 2;
    QTest::newRow("100 voters") << 100 << 3;
    QTest::newRow("three full pages") << 125 << 3;
    QTest::newRow("one more row") << 126 << 4;
}

void TestReports::signatureListPaginates() {
    QFETCH(int, voters);
    QFETCH(int, pages);
    auto list = SignatureList(Voters(voters));
    const QList<TReportPage> laidOut = list->Paginate();
    const TReport& report = list->ReportBands();
    QCOMPARE(laidOut.size(), pages);

    // The top and bottom are the printable area inside the margins. The header band must start at
    // the top and the footer band must end at the bottom.
    const qreal top = report.margins.top();
    const qreal bottom = report.pageSize.height() - report.margins.bottom();
    int nextRow = 0;
    for (int page = 0; page < laidOut.size(); ++page) {
        const QStringList names = BandNames(report, laidOut.at(page));
        // Every page has exactly one RLBand1, RLBand2 and RLBand5. RLBand4 appears only on the
        // first page and RLBand7 only on the last.
        QCOMPARE(names.count(QStringLiteral("RLBand1")), 1);
        QCOMPARE(names.count(QStringLiteral("RLBand2")), 1);
        QCOMPARE(names.count(QStringLiteral("RLBand5")), 1);
        QCOMPARE(names.count(QStringLiteral("RLBand4")), page == 0 ? 1 : 0);
        QCOMPARE(names.count(QStringLiteral("RLBand7")), page == laidOut.size() - 1 ? 1 : 0);
        QCOMPARE(names.constFirst(), QStringLiteral("RLBand1"));
        // Positions may differ from the margin by at most half a unit, to allow for layout
        // rounding.
        QVERIFY(qAbs(laidOut.at(page).bands.constFirst().rect.top() - top) <= 0.5);
        QCOMPARE(names.constLast(), QStringLiteral("RLBand2"));
        QVERIFY(qAbs(laidOut.at(page).bands.constLast().rect.bottom() - bottom) <= 0.5);
        const QRectF footer = laidOut.at(page).bands.constLast().rect;
        // Starts just above the top margin so the first band passes the overlap check. The 0.001
        // slack below absorbs floating-point error.
        qreal previousBottom = top - 0.5;
        for (const TPlacedBand& placed : laidOut.at(page).bands) {
            // Nothing overlaps: bands follow each other down the page.
            QVERIFY(placed.rect.top() >= previousBottom - 0.001);
            previousBottom = placed.rect.bottom();
            // RLBand6 is the band repeated per dataset row. Its index must run 0, 1, 2… across
            // page breaks with no gap or repeat, and each row must end above the footer.
            if (report.bands.at(placed.band).name == QLatin1String("RLBand6")) {
                QCOMPARE(placed.index, nextRow++);
                QVERIFY(placed.rect.bottom() <= footer.top() + 0.001);
            }
        }
    }
    // Every row once, in the dataset's order, and the count says so.
    QCOMPARE(nextRow, voters);
    // The summary label reads, for example, "100 registros", or "0 registros" for an empty search.
    QCOMPARE(list->Label(QStringLiteral("RLLabelQdeRegistros")),
             QString::number(voters) + QStringLiteral(" registros"));
}

void TestReports::signatureListPrintsHeaderAndFooterOnEveryPage() {
    TempInstallation install;
    // 100 voters lay out on three pages, matching the "100 voters" row of the pagination data.
    auto list = SignatureList(Voters(100));
    const QString pdf = install.FilePath(QStringLiteral("assinaturas.pdf"));
    list->ExportPdf(pdf);
    QCOMPARE(PdfPages(pdf), 3);

    int printedRows = 0;
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        QVERIFY2(text.contains(QStringLiteral("Quorvix - 1.3.35")), qPrintable(text));
        QVERIFY(text.contains(School));
        QVERIFY(text.contains(QStringLiteral("SÉRIE / TURMA")));
        QVERIFY(text.contains(QStringLiteral("ASSINATURA DO ELEITOR")));
        // This is the stamp from the clock fixed in init, formatted as day/month/year -
        // hours:minutes:seconds.
        QVERIFY(text.contains(QStringLiteral("05/10/2025 - 14:30:09")));
        QVERIFY(text.contains(Footer));
        // The page counter reads "n/3". QVERIFY2 prints the page text if it is missing.
        QVERIFY2(text.contains(QStringLiteral("%1/3").arg(page)), qPrintable(text));
        // The list title appears only on page 1, and the record count only on page 3.
        QCOMPARE(text.contains(QStringLiteral("ASSINATURAS DOS ELEITORES")), page == 1);
        QCOMPARE(text.contains(QStringLiteral("100 registros")), page == 3);
        // Counting the shared name prefix page by page shows that every row is printed once, even
        // across page breaks.
        printedRows += static_cast<int>(text.count(QStringLiteral("ELEITOR NUMERO ")));
    }
    QCOMPARE(printedRows, 100);
    const QString all = PdfText(pdf);
    QVERIFY(all.contains(QStringLiteral("ELEITOR NUMERO 001")));
    QVERIFY(all.contains(QStringLiteral("ELEITOR NUMERO 100")));
    // 70100 is the RA of the last voter: 70000 plus 100.
    QVERIFY(all.contains(QStringLiteral("70100")));
}

void TestReports::signatureListPrintsLongNamesWhole() {
    TempInstallation install;
    const QString longName =
        QStringLiteral("MARIA EDUARDA DOS SANTOS PEREIRA DA CONCEIÇÃO RODRIGUES");
    // This dataset has no ID column, only the three fields the list prints.
    QSqlRecord columns;
    for (const QString& name :
         {QStringLiteral("SERIE"), QStringLiteral("NOME"), QStringLiteral("RA")})
        columns.append(QSqlField(name, QMetaType(QMetaType::QString)));
    QSqlRecord row = columns;
    row.setValue(QStringLiteral("SERIE"), QStringLiteral("2B"));
    row.setValue(QStringLiteral("NOME"), longName);
    row.setValue(QStringLiteral("RA"), QStringLiteral("123456789"));
    // The list is given a single-row DataSet built from that record.
    auto list = SignatureList(DataSet(columns, {row}));
    const QString pdf = install.FilePath(QStringLiteral("longo.pdf"));
    list->ExportPdf(pdf);
    const QString text = PdfText(pdf);
    // The name shrinks rather than running into the RA column or losing its end.
    QVERIFY2(text.contains(longName), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("123456789")));
}

void TestReports::signatureListOfSearchByClass() {
    QFETCH(DbEngine, engine);
    TempInstallation install;
    TestDatabase db(install, engine);
    QUORVIX_USE_DATABASE(db);
    // Three of the six voters are in class 3A, and the others are in 1A, PF and 3B, so the filter
    // has to exclude something.
    const QList<QStringList> voters{{"1A", "ALICE PRIMEIRO"},   {"3A", "BRUNO TERCEIRO"},
                                    {"PF", "CARLA PROFESSORA"}, {"3A", "DANIEL TERCEIRO"},
                                    {"3B", "ELISA OUTRA"},      {"3A", "FABIO TERCEIRO"}};
    // RA values run from 1 to 6 in insertion order.
    int ra = 1;
    for (const QStringList& voter : voters)
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "(:SERIE, :NOME, :RA, '0', 'NAO')"),
                {{QStringLiteral("SERIE"), voter.at(0)},
                 {QStringLiteral("NOME"), voter.at(1)},
                 {QStringLiteral("RA"), QString::number(ra++)}});

    // The voter search by class "3A", as the search window runs it.
    const DataSet found =
        TCRUDEleitor::New()->Read(QStringLiteral("SERIE"), QStringLiteral("3A")).GetDataSet();
    // The list is built straight from the search result and the footer text, as the search window
    // does.
    auto list = TFormRelatorioEleitores::New(nullptr, found, Footer);
    const QString pdf = install.FilePath(QStringLiteral("turma.pdf"));
    list->ExportPdf(pdf);
    const QString text = PdfText(pdf);
    for (const QString& name : {QStringLiteral("BRUNO TERCEIRO"), QStringLiteral("DANIEL TERCEIRO"),
                                QStringLiteral("FABIO TERCEIRO")})
        QVERIFY2(text.contains(name), qPrintable(text));
    // Neither the other voters' names nor the other class codes may appear. Only the three 3A rows
    // are printed, as the "3 registros" check confirms.
    for (const QString& name :
         {QStringLiteral("ALICE"), QStringLiteral("CARLA"), QStringLiteral("ELISA"),
          QStringLiteral("3B"), QStringLiteral("1A")})
        QVERIFY2(!text.contains(name), qPrintable(name));
    QVERIFY(text.contains(QStringLiteral("3 registros")));
}

void TestReports::printsThePagesChosenInThePrintDialog() {
    TempInstallation install;
    auto list = SignatureList(Voters(100));
    // A printer as the print dialog leaves it: pages 2 to 3, on a printer with margins of its
    // own, in landscape. The report keeps its own page.
    const QString pdf = install.FilePath(QStringLiteral("impresso.pdf"));
    // The printer is set up like one left by the print dialog: PDF output, landscape, 20 mm
    // margins, and a page range of 2 to 3.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    list->Print(&printer);

    // Only the two requested pages are written. PDF page 1 is report page 2, showing "2/3" and no
    // list title, and PDF page 2 carries the record count.
    QCOMPARE(PdfPages(pdf), 2);
    const QString second = PdfText(pdf, 1);
    QVERIFY2(second.contains(QStringLiteral("2/3")), qPrintable(second));
    QVERIFY(!second.contains(QStringLiteral("ASSINATURAS DOS ELEITORES")));
    QVERIFY(PdfText(pdf, 2).contains(QStringLiteral("100 registros")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString size = QString::fromUtf8(info.readAllStandardOutput());
    // 595 × 841 or 842 points is portrait A4. So the printed page keeps the report's own size and
    // orientation, not the printer's landscape setting.
    QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))
                 .match(size)
                 .hasMatch(),
             qPrintable(size));
}

void TestReports::previewPrintsAndExportsPdf() {
    TempInstallation install;
    DialogRecorder dialogs;
    ModalRecorder modals;
    const QString pdf = install.FilePath(QStringLiteral("exportado"));
    int previewPages = -1;
    // The preview handler records how many pages the preview widget shows and triggers the export
    // action. It then rejects the preview, so nothing goes to a printer.
    modals.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&](QDialog* preview) {
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
            previewPages = widget->pageCount();
        auto* exportPdf = preview->findChild<QAction*>(QStringLiteral("ActionExportarPDF"));
        if (exportPdf)
            exportPdf->trigger();
        return static_cast<int>(QDialog::Rejected);
    });
    modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
        // The path is given without an extension. The checks below expect ".pdf" to be appended.
        qobject_cast<QFileDialog*>(dialog)->selectFile(pdf);
        return static_cast<int>(QDialog::Accepted);
    });
    auto list = SignatureList(Voters(100));
    // Exibir opens the preview modally. The handlers above answer it, and the file dialog opens
    // from inside it.
    list->Exibir();

    // The order shows that the file dialog appears while the preview is open, reached through the
    // export action.
    QCOMPARE(modals.Shown(),
             (QStringList{QStringLiteral("QPrintPreviewDialog"), QStringLiteral("QFileDialog")}));
    QCOMPARE(previewPages, 3);
    // Exactly one information box reports the saved file, using the path with ".pdf" appended and
    // native separators.
    QCOMPARE(dialogs.Texts(DialogKind::Information),
             QStringList{QStringLiteral("Arquivo PDF gravado em:\n") +
                         QDir::toNativeSeparators(pdf + QStringLiteral(".pdf"))});
    QCOMPARE(PdfPages(pdf + QStringLiteral(".pdf")), 3);
}

void TestReports::openedFromStartFormAndVoterSearch() {
    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    QUORVIX_USE_DATABASE(db);
    db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO) values (1, :NOME, :TITULO)"),
            {{QStringLiteral("NOME"), School}, {QStringLiteral("TITULO"), Title}});
    // This creates "ALUNO DA 3A1", "ALUNO DA 1B2" and "ALUNO DA 3A3", with RA 1 to 3.
    int ra = 1;
    for (const QString& serie : {QStringLiteral("3A"), QStringLiteral("1B"), QStringLiteral("3A")})
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "(:SERIE, :NOME, :RA, '0', 'NAO')"),
                {{QStringLiteral("SERIE"), serie},
                 {QStringLiteral("NOME"),
                  QString(QStringLiteral("ALUNO DA ") + serie + QString::number(ra))},
                 {QStringLiteral("RA"), QString::number(ra++)}});

    DialogRecorder dialogs;
    ModalRecorder modals;
    QStringList previews;
    QString exportTo;
    // The handler records each preview's page count and the class name of its parent widget, which
    // shows which form owns the preview. It exports only once exportTo is set, so the start form's
    // preview is just rejected.
    modals.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&](QDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        previews << QStringLiteral("%1 páginas, dono %2")
                        .arg(widget ? widget->pageCount() : -1)
                        .arg(preview->parentWidget()
                                 ? preview->parentWidget()->metaObject()->className()
                                 : "nenhum");
        if (!exportTo.isEmpty())
            preview->findChild<QAction*>(QStringLiteral("ActionExportarPDF"))->trigger();
        return static_cast<int>(QDialog::Rejected);
    });
    modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
        qobject_cast<QFileDialog*>(dialog)->selectFile(exportTo);
        return static_cast<int>(QDialog::Accepted);
    });

    // The start form's "Comprovante": the receipt sheet of the school in the database.
    {
        // The start form is scoped so it is destroyed once its receipt preview has been answered.
        TFormInicial start(nullptr, QStringLiteral("ADMIN"));
        start.show();
        start.findChild<QToolButton*>(QStringLiteral("SpeedButtonComprovante"))->click();
    }
    // The receipt sheet is one page, and its preview is parented to the start form.
    QCOMPARE(previews, QStringList{QStringLiteral("1 páginas, dono TFormInicial")});

    // The voter search's "Imprimir" after a search by class: only that class, then the list
    // closes.
    previews.clear();
    exportTo = install.FilePath(QStringLiteral("turma.pdf"));
    TFormBuscaEleitores list(nullptr);
    list.show();
    // The spy catches the finished signal, which checks that the search window closes after
    // printing.
    QSignalSpy closed(&list, &QDialog::finished);
    // Index 1 selects the class search named in the comment above.
    list.findChild<QComboBox*>(QStringLiteral("ComboBoxTipoBusca"))->setCurrentIndex(1);
    // The class is typed in lower case, yet the two 3A voters are found, so the class search
    // matches "3a" to "3A".
    QTest::keyClicks(list.findChild<QLineEdit*>(QStringLiteral("EditBuscar")),
                     QStringLiteral("3a"));
    list.findChild<QPushButton*>(QStringLiteral("BitBtnBuscar"))->click();
    list.findChild<QPushButton*>(QStringLiteral("BitBtnImprimir"))->click();
    QCOMPARE(previews, QStringList{QStringLiteral("1 páginas, dono TFormBuscaEleitores")});
    // finished fired exactly once: the search window closed after printing.
    QCOMPARE(closed.count(), 1);
    const QString text = PdfText(exportTo);
    QVERIFY2(text.contains(QStringLiteral("ALUNO DA 3A1")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("ALUNO DA 3A3")));
    // The 1B voter's name contains "1B", so its absence shows that only the searched class was
    // printed.
    QVERIFY(!text.contains(QStringLiteral("1B")));
    QVERIFY(text.contains(QStringLiteral("2 registros")));
    QVERIFY(text.contains(School));
    // The search form's own footer label text is printed on the list.
    QVERIFY(text.contains(list.findChild<QLabel*>(QStringLiteral("LabelRodape"))->text()));
    // No message box other than the expected ones appeared during either flow.
    QVERIFY(dialogs.Unexpected().isEmpty());
}

// Creates the application object that the widget and printing tests need, then runs every private
// slot of TestReports.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
