// The run's error trap and the other ways out of a run that skip the steps in between.
//
// A run-time error anywhere (a file that cannot be opened or written, a cut with a negative
// count, a text that grows past 32767 bytes) is thrown as RunError with its error number and
// caught in exactly one place, the error report. The other types leave the running step for the
// exit prompt or for the end of the program; they are caught in the same place.
#ifndef UDCSPLIT_RUN_RUN_ERROR_H_
#define UDCSPLIT_RUN_RUN_ERROR_H_

namespace udcsplit {

// The error numbers that the error report shows.
enum ErrorNumber : int {
  kErrorBadCount = 5,  // a cut with a negative count or at a position below 1
  kErrorOutOfMemory = 7,
  kErrorOutOfTextSpace = 14,
  kErrorTextTooLong = 15,  // a text longer than 32767 bytes
  kErrorFileNotFound = 53,
  kErrorSameFile = 55,  // an output file that is the input file
  kErrorIo = 57,        // any other input or output failure
  kErrorDiskFull = 61,
  kErrorBadFileName = 64,
  kErrorTooManyFiles = 67,
  kErrorWriteProtected = 70,
  kErrorAccessDenied = 75,
  kErrorPathNotFound = 76,
};

class RunError {
 public:
  explicit RunError(int number) : number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// A key seen by a poll inside a character scan: the line is abandoned and the program goes
// straight to the exit prompt.
struct ImmediateExit {};

// Ctrl-C during the dialog or at the exit prompt: the program ends at once.
struct OperatorAbort {};

// SIGTERM or SIGHUP: the program ends at once, after every written byte reached the disk.
struct SignalExit {
  int signal;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_ERROR_H_
