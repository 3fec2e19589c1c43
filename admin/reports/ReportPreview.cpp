/*
 * Shows a report in a modal print preview and adds a PDF export to it. Show prepares a
 * high-resolution printer through ReportPainter and opens a QPrintPreviewDialog over it. Whenever
 * the dialog needs pages, it calls the job's print callback. The added "Exportar PDF" action opens
 * a save dialog in the documents folder, makes sure the chosen path ends in ".pdf", calls the
 * job's writePdf and reports the native path. The job is captured by reference, which holds
 * because Show blocks in RunModal until the dialog closes.
 */
#include "reports/ReportPreview.h"

#include "reports/ReportPainter.h"
#include "ui/EventGuard.h"
#include "ui/FormExibir.h"
#include "ui/MessageDialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

// The check ignores case: "lista.PDF" is kept as it is, while "lista" becomes "lista.pdf".
QString WithPdfSuffix(QString path) {
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return path;
}

void ExportPdf(QWidget* preview, const ReportPreview::Job& job) {
    QFileDialog dialog(preview, QStringLiteral("Exportar PDF"));
    dialog.setObjectName(QStringLiteral("SaveDialogPDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Arquivo PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(ReportPreview::DefaultPdfFolder());
    dialog.selectFile(job.suggestedFileName);
    // A cancelled dialog or an empty selection writes nothing and shows no message.
    if (FormExibir::RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The suffix is added here whatever the dialog returned, so writePdf always gets a ".pdf"
    // path.
    const QString path = WithPdfSuffix(dialog.selectedFiles().constFirst());
    job.writePdf(path);
    TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo PDF gravado em:\n") +
                                           QDir::toNativeSeparators(path));
}

} // namespace

namespace ReportPreview {

QString DefaultPdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a writable documents location, the dialog starts in the process's current directory.
    return documents.isEmpty() ? QDir::currentPath() : documents;
}

int Show(QWidget* owner, const Job& job) {
    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::PreparePrinter(&printer);
    printer.setDocName(job.caption);

    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(job.caption);
    preview.resize(900, 1000);
    // Each page request runs inside EventGuard, so an error while painting goes through the same
    // handling as other events.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job](QPrinter* target) { EventGuard::Run([&] { job.print(target); }); });

    auto* exportPdf = new QAction(preview.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QStringLiteral("Exportar PDF"), &preview);
    exportPdf->setObjectName(QStringLiteral("ActionExportarPDF"));
    exportPdf->setToolTip(QStringLiteral("Salvar estas páginas em um arquivo PDF"));
    // The action goes after a separator on the dialog's first toolbar; without a toolbar it is
    // added to the dialog's own actions.
    if (auto* toolbar = preview.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(exportPdf);
    } else {
        preview.addAction(exportPdf);
    }
    EventGuard::Connect(exportPdf, &QAction::triggered, &preview,
                        [&preview, &job](bool) { ExportPdf(&preview, job); });
    return FormExibir::RunModal(&preview);
}

} // namespace ReportPreview
