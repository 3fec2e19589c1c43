#pragma once

#include "election/reports/Report.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;

// Paints laid-out pages: on a printer (print, print preview) or into a PDF file.
namespace ReportPainter {

// Every page, or the printer's chosen page range. The printer is set to the report's page size,
// portrait, without margins of its own (the report has its margins).
void Print(const TReport& report, const QList<TReportPage>& pages, QPrinter* printer);

// Errors are QuorvixError.
void WritePdf(const TReport& report, const QList<TReportPage>& pages, const QString& path);

// Sets a printer to the report's page: A4 portrait, full page, no margins.
void PreparePrinter(QPrinter* printer);

} // namespace ReportPainter
