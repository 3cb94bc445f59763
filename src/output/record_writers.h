// The two writers of a record, `outRecord` (item id + prefix mark + component).
//
// WriteOutLine logs the record, then appends it to the processed-items file. WriteProblem
// appends it to the problem-items file first, then logs it. Both set `locationLabel` to their own
// text, which stays in force until the caller sets its next step; neither changes any other
// field. A failed write is a run-time error for the error report.
#ifndef UDCSPLIT_OUTPUT_RECORD_WRITERS_H_
#define UDCSPLIT_OUTPUT_RECORD_WRITERS_H_

#include <string_view>

#include "base/run_state.h"

namespace udcsplit {

namespace output_text {
inline constexpr std::string_view kWriteOutLineLabel = "WriteOutLine szubrutin";
inline constexpr std::string_view kWriteProblemLabel = "Problemakhoz iras szubrutin";
inline constexpr std::string_view kProcessed = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
inline constexpr std::string_view kProblem =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
}  // namespace output_text

void WriteOutLine(RunState& s);
void WriteProblem(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_WRITERS_H_
