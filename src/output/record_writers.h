// The two writers of a record (item id + prefix mark + component) and the log lines that go with
// it, in the order each writer fixes.
//
// WriteOutLine logs the record, then appends it to the processed-items file. WriteProblem
// appends it to the problem-items file first, then logs it. A failed write is a run-time error
// for the error report, which then names the writer's step (its label below): the caller stores
// it as the running step first.
#ifndef UDCSPLIT_OUTPUT_RECORD_WRITERS_H_
#define UDCSPLIT_OUTPUT_RECORD_WRITERS_H_

#include <string_view>

#include "output/record_sinks.h"

namespace udcsplit {

namespace output_text {
inline constexpr std::string_view kWriteOutLineLabel = "WriteOutLine szubrutin";
inline constexpr std::string_view kWriteProblemLabel = "Problemakhoz iras szubrutin";
inline constexpr std::string_view kProcessed = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
inline constexpr std::string_view kProblem =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
}  // namespace output_text

inline void WriteOutLine(const RecordSinks& out, std::string_view record) {
  out.log->AppendLine(output_text::kProcessed, kCrLf, record);
  out.ok->AppendLine(record);
}

inline void WriteProblem(const RecordSinks& out, std::string_view record) {
  out.problems->AppendLine(record);
  out.log->AppendLine(output_text::kProblem, kCrLf, record);
}

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_WRITERS_H_
