/*
 * Common part of the report forms. Paginate fills the labels and then lays the pages out, and
 * Print and ExportPdf each paginate afresh, so every output carries the labels of that moment.
 * Exibir gives the preview a job whose print and PDF callbacks call back into this form.
 */
#include "election/reports/FormRelatorio.h"

#include "election/reports/ReportLayout.h"
#include "election/reports/ReportPainter.h"
#include "election/reports/ReportPreview.h"

#include <QWidget>

TFormRelatorio::TFormRelatorio(QWidget* owner) : QObject(owner), owner_(owner) {}

QList<TReportPage> TFormRelatorio::Paginate() {
    FillLabels();
    return ReportLayout::Paginate(report_);
}

void TFormRelatorio::Print(QPrinter* printer) {
    const QList<TReportPage> pages = Paginate();
    ReportPainter::Print(report_, pages, printer);
}

void TFormRelatorio::ExportPdf(const QString& path) {
    const QList<TReportPage> pages = Paginate();
    ReportPainter::WritePdf(report_, pages, path);
}

int TFormRelatorio::Exibir() {
    ReportPreview::Job job;
    job.caption = report_.name;
    job.suggestedFileName = PdfFileName();
    // The callbacks capture this, so they must not outlive the form.
    job.print = [this](QPrinter* printer) { Print(printer); };
    job.writePdf = [this](const QString& path) { ExportPdf(path); };
    job.actions = PreviewActions();
    return ReportPreview::Show(owner_, job);
}
