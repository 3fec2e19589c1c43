#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The print preview every report opens in: pages as they will print, the toolkit's print
// button, and "Exportar PDF", which saves the same pages as a PDF file.
namespace ReportPreview {

struct Job {
    QString caption;
    QString suggestedFileName; // for "Exportar PDF", e.g. "comprovantes.pdf"
    std::function<void(QPrinter* printer)> print;
    std::function<void(const QString& path)> writePdf;
};

// Modal, through FormExibir::RunModal; returns the dialog's result.
int Show(QWidget* owner, const Job& job);

// Where "Exportar PDF" opens its save dialog.
QString DefaultPdfFolder();

} // namespace ReportPreview
