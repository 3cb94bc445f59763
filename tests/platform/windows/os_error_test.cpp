// GetLastError() to the program's error numbers.
#include "platform/os_error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "base/run_error.h"

namespace udcsplit {
namespace {

TEST(WindowsErrorNumber, MapsTheSystemsFailures) {
  const struct {
    DWORD error;
    ErrorNumber number;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, kErrorFileNotFound},  // in a folder that exists
      {ERROR_PATH_NOT_FOUND, kErrorPathNotFound},   {ERROR_ACCESS_DENIED, kErrorAccessDenied},
      {ERROR_WRITE_PROTECT, kErrorWriteProtected},  {ERROR_SHARING_VIOLATION, kErrorFileInUse},
      {ERROR_LOCK_VIOLATION, kErrorFileInUse},      {ERROR_DISK_FULL, kErrorDiskFull},
      {ERROR_HANDLE_DISK_FULL, kErrorDiskFull},     {ERROR_TOO_MANY_OPEN_FILES, kErrorTooManyFiles},
      {ERROR_INVALID_NAME, kErrorBadFileName},      {ERROR_FILENAME_EXCED_RANGE, kErrorBadFileName},
      {ERROR_NOT_ENOUGH_MEMORY, kErrorOutOfMemory}, {ERROR_CRC, kErrorIo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberFor(static_cast<int>(c.error), "INPUT.TXT"), c.number) << c.error;
  }
  // A missing file in a folder that is missing too is a missing path.
  EXPECT_EQ(ErrorNumberFor(ERROR_FILE_NOT_FOUND, "Z:\\udcsplit-no-such-folder\\INPUT.TXT"),
            kErrorPathNotFound);
}

}  // namespace
}  // namespace udcsplit
