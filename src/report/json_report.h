// The report as JSON, for scripts and monitoring: the same figures and lists as the HTML page,
// under fixed English names (described in the README), in UTF-8 (text_forms.h says what
// becomes of bytes that are not).
#ifndef UDCSPLIT_REPORT_JSON_REPORT_H_
#define UDCSPLIT_REPORT_JSON_REPORT_H_

#include <string>

#include "output/output_stream.h"
#include "report/report.h"

namespace udcsplit {

void WriteJsonReport(const Report& report, OutputStream& out);

// The names that scripts read, for the report's values.
std::string_view EndingName(RunEnding ending);
std::string_view ReasonName(ProblemReason reason);  // "none" for kNone

// A duration as seconds with three decimals: "12.345".
std::string SecondsForm(std::chrono::nanoseconds duration);

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_JSON_REPORT_H_
