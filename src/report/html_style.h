// The style sheet of the HTML report, inline in the page: system fonts only, charts that stay
// readable in greyscale (solid against hatched, numbers beside every bar), and an A4 layout for
// print in which tables keep their headers on every page and rows are not cut.
#ifndef UDCSPLIT_REPORT_HTML_STYLE_H_
#define UDCSPLIT_REPORT_HTML_STYLE_H_

#include <string_view>

namespace udcsplit {

// The selectors depend on the class names and attributes that the page's writers emit, such as l1
// to l4, data-zero, n and mono, so a name has to change in both places. Shared colours are set
// once as custom properties in :root. The hatched bars take their fill from an element with the id
// hatch, which must be in the same page. Exact colour adjustment asks the browser to keep shades
// and bars when printing. The print block stands last because its rules have the same specificity
// as those they replace, and then the later one wins.
inline constexpr std::string_view kReportStyle = R"css(
:root { --ink: #1c2530; --muted: #56616d; --line: #d4dae0; --soft: #f2f4f6;
  --processed: #2b5f8a; --bad: #9b1d20; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0 auto; max-width: 1140px; padding: 22px 28px 36px; color: var(--ink);
  background: #fff; font: 15px/1.45 system-ui, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans",
  Arial, sans-serif; }
h1 { font-size: 23px; margin: 0 0 2px; letter-spacing: -0.01em; }
h2 { font-size: 18px; margin: 30px 0 10px; padding-bottom: 3px; border-bottom: 2px solid var(--ink); }
p { margin: 6px 0; }
.mono, .file { font-family: ui-monospace, "Cascadia Mono", "DejaVu Sans Mono", Consolas,
  monospace; font-size: 14px; }
.file { color: var(--muted); margin: 0 0 14px; overflow-wrap: anywhere; }
.status { border: 2px solid var(--ink); border-left-width: 12px; padding: 10px 14px;
  margin: 0 0 16px; display: flex; gap: 14px; align-items: flex-start; }
.status .sign { font-size: 26px; line-height: 1; font-weight: 700; min-width: 1em; }
.status .said { font-size: 17px; font-weight: 600; margin: 0; }
.status .code { color: var(--muted); font-size: 14px; margin: 2px 0 0; }
.status.finished { border-color: #2e6b47; } .status.finished .sign { color: #2e6b47; }
.status.warning { border-color: #8a5a00; border-style: solid dashed dashed solid; }
.status.warning .sign { color: #8a5a00; }
.status.stopped { border-color: #8a5a00; border-style: dashed dashed dashed solid; }
.status.stopped .sign { color: #8a5a00; }
.status.failed { border-color: var(--bad); border-style: double; border-width: 5px 5px 5px 14px; }
.status.failed .sign { color: var(--bad); }
.cards { display: grid; grid-template-columns: repeat(auto-fit, minmax(165px, 1fr)); gap: 10px;
  margin: 0; padding: 0; list-style: none; }
.card { border: 1px solid var(--line); background: var(--soft); padding: 9px 12px 10px; }
.card .value { display: block; font-size: 25px; font-weight: 700; font-variant-numeric: tabular-nums; }
.card .label { display: block; font-size: 13px; color: var(--muted); line-height: 1.3; }
.card.attention { border: 2px solid var(--bad); background: #fff; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: 600; padding: 0 0 6px; }
th, td { text-align: left; padding: 4px 8px; border-bottom: 1px solid var(--line); vertical-align: top; }
thead th { font-size: 13px; color: var(--muted); font-weight: 600; border-bottom: 2px solid var(--ink);
  vertical-align: bottom; }
tbody th { font-weight: normal; }
.n { text-align: right; white-space: nowrap; }
td[data-zero] { color: #9aa4ae; }
.rank { color: var(--muted); width: 2.5em; }
.note { color: var(--muted); font-size: 14px; }
mark { background: #ffe28a; color: inherit; box-shadow: inset 0 -2px 0 #5c4600; padding: 0 1px; }
.byte { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-size: 11px;
  border: 1px solid currentColor; border-radius: 2px; padding: 0 2px; margin: 0 1px; }
.key { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-weight: 700;
  display: inline-block; min-width: 1.3em; }
.chart td.bar { width: 46%; padding: 5px 8px; vertical-align: middle; }
.chart.records th { white-space: nowrap; }
.chart svg { display: block; width: 100%; height: 16px; }
.chart.problems th svg { margin: 3px 0 2px; }
.chart.problems td { vertical-align: bottom; width: 7em; }
.processed { fill: var(--processed); }
.problem { fill: url(#hatch); stroke: var(--bad); stroke-width: 1; }
.chart svg.swatch, .swatch { display: inline-block; width: 14px; height: 14px; vertical-align: -2px; }
.defs { position: absolute; width: 0; height: 0; overflow: hidden; }
.grid { table-layout: fixed; }
.grid th, .grid td { text-align: right; padding: 3px 6px; font-size: 13px; }
.grid thead th:first-child { width: 4.5em; text-align: left; }
.grid thead th:last-child { width: 6.5em; }
.grid tbody th { text-align: left; }
.grid .l1 { background: #e6eef5; } .grid .l2 { background: #c4d6e6; }
.grid .l3 { background: #93b3cf; } .grid .l4 { background: #5f8db4; color: #fff; }
.details th { width: 32%; font-weight: 600; }
.list td { overflow-wrap: anywhere; }
footer { margin-top: 34px; padding-top: 8px; border-top: 1px solid var(--line); color: var(--muted);
  font-size: 13px; }
@page { size: A4; margin: 14mm 12mm 15mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  h1 { font-size: 16pt; } h2 { font-size: 12.5pt; break-after: avoid; }
  .mono, .file { font-size: 9pt; }
  .cards { grid-template-columns: repeat(3, 1fr); }
  .card .value { font-size: 15pt; }
  .status, .cards, table.chart, .grid, tr, caption { break-inside: avoid; }
  thead { display: table-header-group; }
  .grid th, .grid td { font-size: 7.5pt; padding: 2px 3px; }
}
)css";

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_HTML_STYLE_H_
