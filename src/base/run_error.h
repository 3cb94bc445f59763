// The run's error trap: the error numbers and the one exception type that carries them.
//
// A run-time error of a line (a file that cannot be written, a cut with a negative count, a text
// that grows past 32767 bytes) is thrown as RunError with its error number and unwinds the
// analysis to the error report, where it is caught. Where files are finished and closed, errors
// are values instead: each step's error goes into one FirstError, which keeps the first, and
// every step still runs. The ways out that are not errors are in base/run_exits.h.
#ifndef UDCSPLIT_BASE_RUN_ERROR_H_
#define UDCSPLIT_BASE_RUN_ERROR_H_

#include <optional>
#include <string>
#include <utility>

namespace udcsplit {

// The error numbers that the error report shows.
enum ErrorNumber : int {
  kErrorBadCount = 5,  // a cut with a negative count or at a position below 1
  kErrorOutOfMemory = 7,
  kErrorTextTooLong = 15,  // a text longer than 32767 bytes
  kErrorFileNotFound = 53,
  kErrorSameFile = 55,  // an output file that is the input file
  kErrorIo = 57,        // any other input or output failure
  // A file that an earlier run left as it was: its journal says the run did not finish, or a
  // resumed run would write anew what the earlier run made there.
  kErrorEarlierRun = 58,
  kErrorDiskFull = 61,
  kErrorBadFileName = 64,
  kErrorTooManyFiles = 67,
  kErrorWriteProtected = 70,
  kErrorFileInUse = 70,  // an output locked by another program, as a write-protected disk
  kErrorAccessDenied = 75,
  kErrorPathNotFound = 76,
};

class RunError {
 public:
  explicit RunError(ErrorNumber number) : number_(number) {}
  // An error about the file `file`, as the program was given its name: for error 70 one that
  // another program holds (not a write-protected disk), which the error trap then names.
  RunError(ErrorNumber number, std::string file) : number_(number), file_(std::move(file)) {}
  ErrorNumber number() const { return number_; }
  const std::string& file() const { return file_; }

 private:
  ErrorNumber number_;
  std::string file_;
};

// Runs `step` and gives the number of the RunError it threw as a value, none when it threw none:
// for the steps where files are finished and closed, which go on whatever one of them meets.
template <typename Step>
std::optional<ErrorNumber> ErrorOfStep(Step&& step) {
  try {
    step();
  } catch (const RunError& e) {
    return e.number();
  }
  return std::nullopt;
}

// The first error of steps that all run, however many fail: the closing of a run's files.
class FirstError {
 public:
  void Keep(std::optional<ErrorNumber> error) {
    if (!first_) first_ = error;
  }
  // Runs `step`, keeping the number of a RunError it throws.
  template <typename Step>
  void Run(Step&& step) {
    Keep(ErrorOfStep(step));
  }
  std::optional<ErrorNumber> error() const { return first_; }
  // For the callers that report failures as a RunError.
  void ThrowIfAny() const {
    if (first_) throw RunError(*first_);
  }

 private:
  std::optional<ErrorNumber> first_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RUN_ERROR_H_
