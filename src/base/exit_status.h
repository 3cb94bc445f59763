// The program's exit statuses, and what each means where a report or the help tells it. The
// README's table of exit statuses says the same.
#ifndef UDCSPLIT_BASE_EXIT_STATUS_H_
#define UDCSPLIT_BASE_EXIT_STATUS_H_

#include <cstddef>
#include <iterator>

#include "base/translatable.h"

namespace udcsplit {

// Scripts test these numbers: they never change.
enum ExitStatus : int {
  kStatusFinished = 0,    // the run reached the end of the input
  kStatusError = 1,       // the error report was shown
  kStatusStopped = 2,     // the operator stopped it early
  kStatusUnreadable = 3,  // the end was reached, but MARC records were skipped
  kStatusUsage = 64,      // a usage error (EX_USAGE of <sysexits.h>)
};

// A run ended by a signal ends with this plus the signal's number (SIGTERM, SIGHUP, SIGQUIT;
// on Windows the console's events, numbered as those signals are).
inline constexpr int kStatusSignalBase = 128;

struct ExitStatusRow {
  ExitStatus status;
  const char* meaning;  // nullptr where no report can end with it
};

// In the order of the enum.
inline constexpr ExitStatusRow kExitStatusRows[] = {
    {kStatusFinished, N_("the run reached the end of the input")},
    {kStatusError, N_("a run-time error was reported")},
    {kStatusStopped, N_("the operator stopped it early")},
    {kStatusUnreadable,
     N_("the run reached the end of a MARC input, but skipped records it could not read")},
    {kStatusUsage, nullptr},
};
inline constexpr size_t kExitStatusCount = std::size(kExitStatusRows);

// The meaning of a status above kStatusSignalBase; "%s" is the signal's number.
inline constexpr const char* kSignalStatusMeaning = N_("ended by signal %s");

constexpr bool ExitStatusRowsInOrder() {
  for (size_t i = 1; i < kExitStatusCount; ++i) {
    if (kExitStatusRows[i - 1].status >= kExitStatusRows[i].status) return false;
  }
  return true;
}
static_assert(ExitStatusRowsInOrder(), "kExitStatusRows: one row per status, in the enum's order");
static_assert(kExitStatusRows[kExitStatusCount - 1].status < kStatusSignalBase,
              "an exit status above kStatusSignalBase would read as a signal");

// The row's meaning for `status`: nullptr for none (a signal's status included).
constexpr const char* ExitStatusMeaning(int status) {
  for (const ExitStatusRow& row : kExitStatusRows) {
    if (row.status == status) return row.meaning;
  }
  return nullptr;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_EXIT_STATUS_H_
