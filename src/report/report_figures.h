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
#include "base/record_event.h"
#include "report/first_items.h"
#include "report/notation_tally.h"

namespace udcsplit {

inline constexpr size_t kListedProblemLimit = 1000;
inline constexpr size_t kTopNotationLimit = 20;

// One counter per ComponentKind value, kNone included.
inline constexpr size_t kKindCount = static_cast<size_t>(ComponentKind::kTime) + 1;
// One counter per ProblemReason value, kNone included.
inline constexpr size_t kReasonCount = kProblemReasons.size() + 1;

// A count for each file, indexed by RecordFile.
using FileCounts = std::array<int64_t, 2>;

constexpr size_t IndexOf(RecordFile file) { return static_cast<size_t>(file); }

// The main-table numbers of one class (their first digit).
struct MainClassCounts {
  FileCounts numbers{};
  // By their second digit: the class's first subdivision (62 in class 6).
  std::array<FileCounts, 10> divisions{};
  // Numbers without a second digit ("3", "5(058)" gives "5").
  FileCounts undivided{};
};

struct ListedProblem {
  int64_t line = 0;
  std::string itemId;
  std::string notation;
  std::string component;
  ComponentKind kind = ComponentKind::kNone;
  ProblemReason reason = ProblemReason::kNone;
};

struct ReportFigures {
  // Records by the kind of their component and the file they went to.
  std::array<FileCounts, kKindCount> records{};
  // The main-table numbers by class, and those that do not begin with a digit.
  std::array<MainClassCounts, 10> classes{};
  FileCounts unclassed{};

  // The records of the problem-items file by reason; kNone counts those that came without one.
  std::array<int64_t, kReasonCount> problemsByReason{};
  // The lines with at least one problem record.
  int64_t problemLines = 0;
  // The first problems in input order; their total is every problem record.
  FirstItems<ListedProblem> problems{kListedProblemLimit};
  NotationTally notations;

  // The lines analysed to their end, and the first and last line that a record or the end of
  // an analysis came from (0 when none did).
  int64_t linesAnalysed = 0;
  int64_t firstLine = 0;
  int64_t lastLine = 0;

  int64_t RecordsIn(RecordFile file) const {
    int64_t sum = 0;
    for (const FileCounts& counts : records) sum += counts[IndexOf(file)];
    return sum;
  }
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_FIGURES_H_
