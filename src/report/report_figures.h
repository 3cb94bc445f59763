// The figures that a report gathers from the records of a run (report_collector.h): the records
// by kind and file, the main-table classes, the problems by reason, the first problems in input
// order and the notations with the most problems. Memory stays bounded whatever the input:
// counts, the first kListedProblemLimit problems and the first kTopNotationLimit notations (the
// tally of every notation stays with the collector, report_collector.h).
#ifndef UDCSPLIT_REPORT_REPORT_FIGURES_H_
#define UDCSPLIT_REPORT_REPORT_FIGURES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/problem_reason.h"
#include "base/record_event.h"
#include "output/record_counts.h"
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

// A notation among those that caused the most problems.
struct TopNotation {
  std::string notation;
  int64_t problems = 0;
  ReasonSet reasons = 0;
};

// The counts of every record (output/record_counts.h), made where the records are written, and
// what the report gathers from the events of the problem records.
struct ReportFigures : RecordCounts {
  // The records of the problem-items file by reason; kNone counts those that came without one.
  std::array<int64_t, kReasonCount> problemsByReason{};
  // The lines with at least one problem record.
  int64_t problemLines = 0;
  // The first problems in input order; their total is every problem record.
  FirstItems<ListedProblem> problems{kListedProblemLimit};
  // The kTopNotationLimit notations with the most problems, the most first (NotationTally::Top),
  // and how many distinct notations had problems.
  std::vector<TopNotation> topNotations;
  size_t distinctNotations = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_FIGURES_H_
