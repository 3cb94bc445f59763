// The report as one self-contained HTML page: no network request, no script, font or style
// from elsewhere (a Content-Security-Policy in the page forbids them), charts drawn as inline
// SVG, a layout for A4 paper. The report's own texts are translated by `translate` when the page
// is written; the files' texts are shown as they are, escaped (text_forms.h).
#ifndef UDCSPLIT_REPORT_HTML_REPORT_H_
#define UDCSPLIT_REPORT_HTML_REPORT_H_

#include "output/output_stream.h"
#include "report/html_page.h"
#include "report/report.h"

namespace udcsplit {

// The sections, in the page's order: how the run ended, the key figures, the notations that
// cause the most problems and the problems by reason, the records by kind, the main-table
// classes, the first problems in input order, the unreadable MARC records (MARC input only) and
// the run's details. Elements that carry a figure have an id, for scripts and tests.
void WriteHtmlReport(const Report& report, OutputStream& out, Translator translate);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_HTML_REPORT_H_
