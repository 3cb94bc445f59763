// The report of a run (--report=FILE): the facts the run gives at its end and the figures
// gathered from its records, written as one self-contained HTML page or as JSON for scripts.
//
// The run keeps a ReportCollector among its record listeners from its first line on, and when
// it ends, however it ends, fills RunFacts, joins both in a Report and writes it (run/run_report).
#ifndef UDCSPLIT_REPORT_REPORT_H_
#define UDCSPLIT_REPORT_REPORT_H_

#include <optional>
#include <string>
#include <string_view>

#include "output/output_stream.h"
#include "platform/files.h"
#include "report/report_figures.h"
#include "report/run_facts.h"

namespace udcsplit {

struct Report {
  RunFacts facts;
  ReportFigures figures;
};

enum class ReportForm : uint8_t { kHtml, kJson };

// The form that the name's extension chooses: ".html" or ".json", in any case; nullopt for any
// other name, which is a usage error.
std::optional<ReportForm> ReportFormOf(std::string_view fileName);

// The usage error for a --report name with no known extension, translated.
std::string BadReportNameText(std::string_view fileName);

// Writes `report` to `out` in `form`, and closes it. A failure to write or close is thrown as
// RunError.
void WriteReport(const Report& report, ReportForm form, OutputStream& out);

// Writes `report` to `fileName` from its beginning (FileSystem::OpenForWriting), in `form`, and
// closes it. A failure to open, write or close is thrown as RunError.
void WriteReportFile(FileSystem& files, const std::string& fileName, ReportForm form,
                     const Report& report);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_H_
