// The charts of the HTML report: tables of horizontal bars drawn as inline SVG, one row each,
// with the exact numbers beside every bar. Processed items are solid, problem items hatched, so
// that the two stay apart in greyscale and on paper; the hatching is defined once per page.
#ifndef UDCSPLIT_REPORT_HTML_CHARTS_H_
#define UDCSPLIT_REPORT_HTML_CHARTS_H_

#include <cstdint>
#include <span>
#include <string>

#include "report/html_page.h"
#include "report/report_figures.h"

namespace udcsplit {

struct ChartRow {
  std::string key;    // a short mark before the label ("6" for a class); may be empty
  std::string label;  // translated text, escaped when written
  FileCounts counts;
  std::string id;  // the id of the row's number cells, "<id>-processed" and "<id>-problems"
};

// The patterns and swatches that every chart of the page uses; once, at the top of the body.
void AppendChartDefinitions(HtmlPage& page);

// A swatch of the processed or of the problem items, for legends.
void AppendSwatch(HtmlPage& page, RecordFile file);

// Bars of processed and problem items, with both counts beside each; `title` names the chart
// for screen readers.
void AppendRecordBars(HtmlPage& page, const char* title, std::span<const ChartRow> rows);

// Bars of the problem items alone, each under its label, with the count and its share of
// `whole` beside it.
void AppendProblemBars(HtmlPage& page, const char* title, std::span<const ChartRow> rows,
                       int64_t whole);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_HTML_CHARTS_H_
