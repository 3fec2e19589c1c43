#pragma once

#include "election/reports/Report.h"

// Decides where every band prints, page by page, before anything is painted, so the page count
// is known to the first footer and the layout can be checked without a printer.
namespace ReportLayout {

// Always at least one page. A detail row or summary that does not fit above the footers starts
// a new page (with its headers); a band taller than a whole page still gets a page of its own.
QList<TReportPage> Paginate(const TReport& report);

} // namespace ReportLayout
