// What the analysis tells the outputs made beside the three files (the table, the MARC records
// written back, the report) of every record it writes: a plain value, so that no listener takes
// a formatted record apart again (output/record_listener.h hears them).
#ifndef UDCSPLIT_BASE_RECORD_EVENT_H_
#define UDCSPLIT_BASE_RECORD_EVENT_H_

#include <cstdint>
#include <string_view>

#include "base/component_kind.h"
#include "base/problem_reason.h"

namespace udcsplit {

enum class RecordFile : uint8_t { kProcessed, kProblems };

struct RecordEvent {
  int64_t line = 0;
  std::string_view itemId;    // without the space that ends it
  std::string_view notation;  // the line's whole notation, as it was cut from the line
  std::string_view component;
  ComponentKind kind = ComponentKind::kNone;
  RecordFile file = RecordFile::kProcessed;
  ProblemReason reason = ProblemReason::kNone;  // why it went to the problems; kNone otherwise
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RECORD_EVENT_H_
