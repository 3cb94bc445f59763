// Bars as inline SVG, sized against the longest bar of their chart.
#include "report/html_charts.h"

#include <algorithm>
#include <charconv>

#include "report/report_text.h"

namespace udcsplit {
namespace {

// Indexes into a row's FileCounts. Callers fill the pair by position, as in {0, problems}, so
// these must keep matching that order.
constexpr size_t kProcessed = IndexOf(RecordFile::kProcessed);
constexpr size_t kProblems = IndexOf(RecordFile::kProblems);

// A bar's length in per cent of the longest; a part that is not zero stays visible however
// small it is against the others.
constexpr double kShortest = 0.6;

// A count of 50 against a longest of 200 gives 25; 1 against 1000 would give 0.1 and is raised to
// 0.6. The early return keeps an empty part at 0 and avoids dividing by 0 in a chart whose rows
// are all zero.
double Length(int64_t value, int64_t longest) {
  if (value <= 0 || longest <= 0) return 0;
  return std::max(100.0 * static_cast<double>(value) / static_cast<double>(longest), kShortest);
}

// A length as SVG takes it, "37.25%", in the same form in every locale.
std::string PercentForm(double percent) {
  char form[24];
  // The size passed leaves one byte of the buffer for the per cent sign. to_chars writes no
  // terminating NUL, so the string is built from the two pointers.
  char* end = std::to_chars(form, form + sizeof form - 1, percent, std::chars_format::fixed, 2).ptr;
  *end++ = '%';
  return std::string(form, end);
}

// `x` and `width` are per cent of the svg's own width, so bars stretch with their column. No fill
// is set here: it has to come from the style rules for the class.
void Rect(HtmlPage& page, double x, double width, RecordFile file) {
  page.Markup("<rect x=\"");
  page.Markup(PercentForm(x));
  page.Markup("\" y=\"1\" width=\"");
  page.Markup(PercentForm(width));
  page.Markup(file == RecordFile::kProcessed ? "\" height=\"14\" class=\"processed\"/>"
                                             : "\" height=\"14\" class=\"problem\"/>");
}

// The bar alone; `cell` puts it in a cell of its own.
void Bar(HtmlPage& page, const FileCounts& counts, int64_t longest, bool cell) {
  page.Markup(cell ? "<td class=\"bar\"><svg aria-hidden=\"true\" focusable=\"false\">"
                   : "<svg aria-hidden=\"true\" focusable=\"false\">");
  // With 300 processed, 100 problems and a longest row of 800, this part is 37.5 long and both
  // together are 50, so the problem part starts at 37.5 and is 12.5 long.
  const double processed = Length(counts[kProcessed], longest);
  if (processed > 0) Rect(page, 0, processed, RecordFile::kProcessed);
  if (counts[kProblems] > 0) {
    // The problem part starts where the processed part ends.
    const double both = Length(counts[kProcessed] + counts[kProblems], longest);
    // The minimum is needed again for the difference: with 1 processed and 1 problem against 1000,
    // both lengths are raised to 0.6, their difference is 0 and the problem part would vanish.
    Rect(page, processed, std::max(both - processed, kShortest), RecordFile::kProblems);
  }
  page.Markup(cell ? "</svg></td>" : "</svg>");
}

void LabelText(HtmlPage& page, const ChartRow& row) {
  if (!row.key.empty()) {
    page.Markup("<span class=\"key\">");
    page.Text(row.key);
    page.Markup("</span> ");
  }
  page.Text(row.label);
}

// `part` is the suffix that tells the cells of one row apart, so that ids stay distinct. A row
// with an empty id gets no id attribute at all, not one made of the suffix alone.
void NumberCell(HtmlPage& page, const std::string& id, std::string_view part, int64_t value) {
  page.Markup("<td class=\"n\"");
  if (!id.empty()) {
    page.Markup(" id=\"");
    page.PlainText(id);
    page.Markup(part);
    page.Markup("\"");
  }
  // The start tag is still open up to here; both branches close it, and a count of zero also gets
  // the data-zero attribute.
  page.Markup(value > 0 ? ">" : " data-zero=\"\">");
  page.Number(value);
  page.Markup("</td>");
}

// Measures whole bars, both parts together, so that one scale serves all rows of the chart. It
// gives 0 for no rows, which Length accepts.
int64_t Longest(std::span<const ChartRow> rows) {
  int64_t longest = 0;
  for (const ChartRow& row : rows) longest = std::max(longest, row.counts[0] + row.counts[1]);
  return longest;
}

// Leaves the table open for the caller to fill and close. `kind` is written unescaped as a class
// name; `title` is an English text, translated here.
void Open(HtmlPage& page, std::string_view kind, const char* title) {
  page.Markup("<table class=\"chart ");
  page.Markup(kind);
  page.Markup("\" aria-label=\"");
  page.Say(title);
  page.Markup("\">");
}

}  // namespace

// The pattern is a tile of 6 by 6 with a stripe 2.5 wide, turned by 45 degrees. userSpaceOnUse
// keeps the tile's size the same whatever the length of the shape it fills.
void AppendChartDefinitions(HtmlPage& page) {
  page.Markup(
      "<svg class=\"defs\" aria-hidden=\"true\" focusable=\"false\"><defs>"
      "<pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" "
      "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#f7c6b3\"/>"
      "<rect width=\"2.5\" height=\"6\" fill=\"#9b1d20\"/></pattern>"
      "</defs></svg>\r\n");
}

// Uses the same class names as Rect, so a legend and its bars take the same fill.
void AppendSwatch(HtmlPage& page, RecordFile file) {
  page.Markup(
      "<svg class=\"swatch\" aria-hidden=\"true\" focusable=\"false\"><rect width=\"14\" "
      "height=\"14\" class=\"");
  page.Markup(file == RecordFile::kProcessed ? "processed" : "problem");
  page.Markup("\"/></svg>");
}

void AppendRecordBars(HtmlPage& page, const char* title, std::span<const ChartRow> rows) {
  Open(page, "records", title);
  page.Markup("<thead><tr><th></th><th></th><th class=\"n\">");
  AppendSwatch(page, RecordFile::kProcessed);
  page.Markup(" ");
  page.Say(report_text::kProcessedItems);
  page.Markup("</th><th class=\"n\">");
  AppendSwatch(page, RecordFile::kProblems);
  page.Markup(" ");
  page.Say(report_text::kProblemItemsLegend);
  page.Markup("</th></tr></thead><tbody>\r\n");
  const int64_t longest = Longest(rows);
  for (const ChartRow& row : rows) {
    page.Markup("<tr><th scope=\"row\">");
    LabelText(page, row);
    page.Markup("</th>");
    Bar(page, row.counts, longest, true);
    NumberCell(page, row.id, "-processed", row.counts[kProcessed]);
    NumberCell(page, row.id, "-problems", row.counts[kProblems]);
    page.Markup("</tr>\r\n");
  }
  page.Markup("</tbody></table>\r\n");
}

// Bars are scaled to the longest row, shares to `whole`: 50 problems with a longest row of 100 and
// a whole of 200 draw half a bar beside 25.0%. Bar would draw a processed part too, so rows meant
// for this chart carry 0 there.
void AppendProblemBars(HtmlPage& page, const char* title, std::span<const ChartRow> rows,
                       int64_t whole) {
  Open(page, "problems", title);
  page.Markup("<tbody>\r\n");
  const int64_t longest = Longest(rows);
  for (const ChartRow& row : rows) {
    // The label stands above its bar, so that a long reason needs no wide column.
    page.Markup("<tr><th scope=\"row\">");
    LabelText(page, row);
    Bar(page, row.counts, longest, false);
    page.Markup("</th>");
    NumberCell(page, row.id, "-problems", row.counts[kProblems]);
    page.Markup("<td class=\"n share\">");
    page.Share(row.counts[kProblems], whole);
    page.Markup("</td></tr>\r\n");
  }
  page.Markup("</tbody></table>\r\n");
}

}  // namespace udcsplit
