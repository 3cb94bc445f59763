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

// Where the main-table numbers are counted by their first two characters: the first digit is
// the class, the second the class's first subdivision (62 in class 6); kNoDigit stands for a
// number that begins with no digit (its class) or has no second digit ("3", "5(058)" gives 5).
inline constexpr size_t kNoDigit = 10;
using DigitGrid = std::array<std::array<FileCounts, kNoDigit + 1>, kNoDigit + 1>;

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
  // The main-table numbers by class and first subdivision.
  DigitGrid mainNumbers{};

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

  // The main-table numbers of class `digit`; of kNoDigit, those that begin with no digit.
  FileCounts ClassNumbers(size_t digit) const {
    FileCounts sum{};
    for (const FileCounts& counts : mainNumbers[digit]) {
      sum[0] += counts[0];
      sum[1] += counts[1];
    }
    return sum;
  }

  int64_t RecordsIn(RecordFile file) const {
    int64_t sum = 0;
    for (const FileCounts& counts : records) sum += counts[IndexOf(file)];
    return sum;
  }
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_FIGURES_H_
