// The longer sections of the HTML report: the main-table classes with their first subdivision,
// the first problems in input order, the unreadable MARC records and the run's details.
#ifndef UDCSPLIT_REPORT_HTML_SECTIONS_H_
#define UDCSPLIT_REPORT_HTML_SECTIONS_H_

#include "report/html_page.h"
#include "report/report.h"

namespace udcsplit {

void AppendClasses(HtmlPage& page, const ReportFigures& figures);
// Each notation with its component marked where the component stands in it.
void AppendProblemList(HtmlPage& page, const ReportFigures& figures);
// Nothing when the input is not MARC records or none was skipped.
void AppendSkippedRecords(HtmlPage& page, const RunFacts& facts);
void AppendRunDetails(HtmlPage& page, const Report& report);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_HTML_SECTIONS_H_
