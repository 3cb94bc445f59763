// The one mapping from operating-system failures to the program's error numbers.
#ifndef UDCSPLIT_PLATFORM_OS_ERROR_H_
#define UDCSPLIT_PLATFORM_OS_ERROR_H_

#include <string>

#include "base/run_error.h"

namespace udcsplit {

// The error number for the system's failure `systemError` (errno on POSIX, GetLastError() on
// Windows), raised while working on the file `name` (used to tell a missing file from a missing
// folder on its path).
ErrorNumber ErrorNumberFor(int systemError, const std::string& name);

// Throws RunError with ErrorNumberFor(systemError, name).
[[noreturn]] void ThrowOsError(int systemError, const std::string& name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_OS_ERROR_H_
