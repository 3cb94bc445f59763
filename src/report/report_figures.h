// The figures that a report gathers from the records of a run (report_collector.h): the records
// by kind and file, the main-table classes, the problems by reason, the first problems in input
// order and the problems of each notation. Memory stays bounded whatever the input: counts, the
// first kListedProblemLimit problems, and one entry per distinct problem notation.
#ifndef UDCSPLIT_REPORT_REPORT_FIGURES_H_
#define UDCSPLIT_REPORT_REPORT_FIGURES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/problem_reason.h"
#include "base/record_counts.h"
#include "base/record_event.h"
#include "report/first_items.h"
#include "report/notation_tally.h"

namespace udcsplit {

inline constexpr size_t kListedProblemLimit = 1000;
inline constexpr size_t kTopNotationLimit = 20;

// One counter per ProblemReason value, kNone included.
inline constexpr size_t kReasonCount = kProblemReasons.size() + 1;

struct ListedProblem {
  int64_t line = 0;
  std::string itemId;
  std::string notation;
  std::string component;
  ComponentKind kind = ComponentKind::kNone;
  ProblemReason reason = ProblemReason::kNone;
};

// The counts of every record (base/record_counts.h), made where the records are written, and
// what the report gathers from the events of the problem records.
struct ReportFigures : RecordCounts {
  // The records of the problem-items file by reason; kNone counts those that came without one.
  std::array<int64_t, kReasonCount> problemsByReason{};
  // The lines with at least one problem record.
  int64_t problemLines = 0;
  // The first problems in input order; their total is every problem record.
  FirstItems<ListedProblem> problems{kListedProblemLimit};
  NotationTally notations;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_FIGURES_H_
