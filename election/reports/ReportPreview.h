#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The print preview every report opens in: pages as they will print, the toolkit's print
// button, and "Exportar PDF", which saves the same pages as a PDF file.
namespace ReportPreview {

// A further button of the preview's toolbar.
struct Action {
    QString objectName;
    QString caption;
    QString toolTip;
    std::function<void(QWidget* preview)> run;
};

struct Job {
    QString caption;
    QString suggestedFileName; // for "Exportar PDF", e.g. "comprovantes.pdf"
    std::function<void(QPrinter* printer)> print;
    std::function<void(const QString& path)> writePdf;
    QList<Action> actions;
};

// The preview's size: its designed size, made smaller where the screen's free area is smaller,
// so its toolbar and its bottom stay on screen (a 1366 x 768 laptop included).
QSize FittedSize(const QSize& designed, const QRect& available);

// Modal, through FormExibir::RunModal; returns the dialog's result.
int Show(QWidget* owner, const Job& job);

// Where "Exportar PDF" opens its save dialog.
QString DefaultPdfFolder();

} // namespace ReportPreview
