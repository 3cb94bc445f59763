// The line forms of the log: a fixed text, a label followed by a text value, a label followed by
// a number. Every line ends with CR LF. The log is the sinks' `log`.
#ifndef UDCSPLIT_OUTPUT_LOG_H_
#define UDCSPLIT_OUTPUT_LOG_H_

#include <cstdint>
#include <string_view>

#include "output/number_format.h"
#include "output/output_stream.h"
#include "output/record_sinks.h"

namespace udcsplit {

// One log line made of `parts` (a fixed text, or a label and a value). Two lines that one step
// always writes together go as one call, with kCrLf between them.
template <typename... Parts>
void LogLine(const RecordSinks& out, const Parts&... parts) {
  out.log->AppendLine(parts...);
}

inline void LogNumber(const RecordSinks& out, std::string_view label, int64_t value) {
  out.log->AppendNumberLine(label, value);
}

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_LOG_H_
