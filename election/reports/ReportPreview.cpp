/*
 * Runs the print preview for a report described by a Job. The dialog asks the Job to print
 * whenever it needs pages, and its toolbar gains an export button plus any actions the Job lists.
 * The Job carries the painting and the PDF writing as functions, so this code knows nothing of a
 * particular report.
 */
#include "election/reports/ReportPreview.h"

#include "core/MessageDialog.h"
#include "election/reports/ReportPainter.h"
#include "widgets/EventGuard.h"
#include "widgets/FormExibir.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

QString WithPdfSuffix(QString path) {
    // The check ignores case, so "resultado.PDF" keeps its name; any other name gets ".pdf"
    // appended.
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
    // Cancelling returns without writing. An exception from writePdf leaves before the
    // confirmation message.
    if (FormExibir::RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = WithPdfSuffix(dialog.selectedFiles().constFirst());
    job.writePdf(path);
    TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo PDF gravado em:\n") +
                                           QDir::toNativeSeparators(path));
}

} // namespace

namespace ReportPreview {

QString DefaultPdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the working directory when no documents folder is reported.
    return documents.isEmpty() ? QDir::currentPath() : documents;
}

QSize FittedSize(const QSize& designed, const QRect& available) {
    // Room for the window's frame and title bar, which the free area does not count.
    constexpr int FrameWidth = 16;
    constexpr int FrameHeight = 40;
    if (available.isEmpty())
        return designed;
    // Example: 900 x 1000 designed on a 1366 x 728 free area gives 900 x 688. Each side can only
    // shrink.
    return QSize(std::min(designed.width(), available.width() - FrameWidth),
                 std::min(designed.height(), available.height() - FrameHeight));
}

int Show(QWidget* owner, const Job& job) {
    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::PreparePrinter(&printer);
    printer.setDocName(job.caption);

    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(job.caption);
    QScreen* screen = owner != nullptr && owner->screen() != nullptr
                          ? owner->screen()
                          : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    preview.resize(FittedSize(QSize(900, 1000), available));
    if (!available.isEmpty())
        preview.move(available.center() - preview.rect().center());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job](QPrinter* target) { EventGuard::Run([&] { job.print(target); }); });

    auto* exportPdf = new QAction(preview.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QStringLiteral("Exportar PDF"), &preview);
    exportPdf->setObjectName(QStringLiteral("ActionExportarPDF"));
    exportPdf->setToolTip(QStringLiteral("Salvar estas páginas em um arquivo PDF"));
    // The dialog's own toolbar is found by type. Without one, the action is added only to the
    // dialog itself.
    if (auto* toolbar = preview.findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(exportPdf);
    } else {
        preview.addAction(exportPdf);
    }
    EventGuard::Connect(exportPdf, &QAction::triggered, &preview,
                        [&preview, &job](bool) { ExportPdf(&preview, job); });
    for (const Action& extra : job.actions) {
        auto* action = new QAction(extra.caption, &preview);
        action->setObjectName(extra.objectName);
        action->setToolTip(extra.toolTip);
        if (auto* toolbar = preview.findChild<QToolBar*>())
            toolbar->addAction(action);
        else
            preview.addAction(action);
        // The function is copied out of the entry, so the connection keeps its own copy rather
        // than referring to the loop variable.
        const auto run = extra.run;
        EventGuard::Connect(action, &QAction::triggered, &preview,
                            [&preview, run](bool) { run(&preview); });
    }
    return FormExibir::RunModal(&preview);
}

} // namespace ReportPreview
