// What the run tells its report at its end, however it ends: the files, the lines it covered,
// how it ended and with which exit status, and for MARC input the records it could not read.
//
// A plain value that the run fills; the report only reads it. The records written to each file
// are not here: the report counts them itself from the record events (report_collector.h), so
// that its figures and its lists never disagree.
#ifndef UDCSPLIT_REPORT_RUN_FACTS_H_
#define UDCSPLIT_REPORT_RUN_FACTS_H_

#include <chrono>
#include <cstdint>
#include <string>

#include "base/input_format.h"
#include "marc/record_fault.h"
#include "report/first_items.h"

namespace udcsplit {

// How a run ended.
enum class RunEnding : uint8_t {
  kFinished,  // it reached the end of the input
  kStopped,   // the operator stopped it: a key, Ctrl-C
  kError,     // a run-time error: errorNumber at errorLine, in errorStep
  kSignal,    // SIGTERM, SIGHUP or SIGQUIT: signal
};

// A MARC record that could not be read and was skipped.
struct SkippedRecord {
  int64_t number = 0;   // its number in the file, from 1
  uint64_t offset = 0;  // where it begins, in bytes from the start of the file
  marc::RecordFault fault = marc::RecordFault::kNone;
};

// The skipped records that a report lists; the rest are counted.
inline constexpr size_t kListedSkippedRecordLimit = 1000;

struct RunFacts {
  // The files, named as the run was given them.
  std::string inputFile;
  InputFormat inputFormat = InputFormat::kText;  // as read, never kDetect
  std::string okFile;
  std::string problemsFile;
  std::string logFile;

  std::string startedAt;  // the date and time of the start, as the log's run header gives them
  std::chrono::nanoseconds duration{0};
  int64_t threads = 1;  // the analysis threads

  int64_t startLine = 1;  // the first line to analyse; above 1 for a resumed run
  int64_t linesRead = 0;  // the number of the last line read (the summary's and error report's)

  RunEnding ending = RunEnding::kFinished;
  int exitStatus = 0;
  bool stoppedInLine = false;  // kStopped: by a key while a line was analysed, with no summary
  int errorNumber = 0;         // kError: the error report's number,
  int64_t errorLine = 0;       // its line
  std::string errorStep;       // and its step, as the error report shows it
  int signal = 0;              // kSignal: the signal's number

  // MARC input: the records that could not be read (the first ones, and the count of all).
  bool marcInput = false;
  FirstItems<SkippedRecord> skippedRecords{kListedSkippedRecordLimit};

  // --marc-out: the UDC fields written back split, and those left as they were.
  bool marcOut = false;
  int64_t fieldsWrittenBack = 0;
  int64_t fieldsLeft = 0;

  // Whether `udcsplit --recover` must come before the next run on these files: after an error,
  // a signal, or a stop inside a line, the files may end inside a line and the journal stays.
  bool RecoverFirst() const {
    return ending == RunEnding::kError || ending == RunEnding::kSignal || stoppedInLine;
  }
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_RUN_FACTS_H_
