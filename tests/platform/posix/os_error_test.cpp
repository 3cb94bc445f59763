// The mapping of system failures to the error numbers the error report shows.
#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/run_error.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

// Checks how errno values become the numbers a RunError carries, first through ErrorNumberFor and
// then through the exception ThrowOsError raises. ENOENT alone is tested against different paths,
// because its number depends on the path: 53 when only the last component is missing, 76 when a
// part before it is missing or is a file. Each table row is traced by name, so a failure tells
// which case broke.
struct ErrnoCase {
  int errnoValue;
  const char* name;
  int number;
};

TEST(ErrorNumberFor, MapsEveryFailureToItsNumber) {
  TempDir dir;
  const std::string file = dir.File("DATA.TXT");
  const ErrnoCase cases[] = {
      {EACCES, "EACCES", 75}, {EISDIR, "EISDIR", 75}, {ENOTDIR, "ENOTDIR", 76},
      {EROFS, "EROFS", 70},   {ENOSPC, "ENOSPC", 61}, {EMFILE, "EMFILE", 67},
      {EIO, "EIO", 57},
  };
  for (const ErrnoCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorNumberFor(c.errnoValue, file), c.number);
  }
}

TEST(ErrorNumberFor, TellsAMissingFileFromAMissingFolder) {
  TempDir dir;
  // This must exist as a regular file, so that the last path below fails because a file stands
  // where a folder is needed.
  WriteFile(dir.File("PLAIN.TXT"), "x");
  struct PathCase {
    std::string name;
    int number;
  };
  const PathCase cases[] = {
      // The folder is there, the file is not.
      {dir.File("MISSING.TXT"), 53},
      {dir.path() + "/./MISSING.TXT", 53},
      // A folder on the path is missing.
      {dir.File("NOFOLDER/MISSING.TXT"), 76},
      {dir.File("NOFOLDER/DEEPER/MISSING.TXT"), 76},
      // The path leads through a file.
      {dir.File("PLAIN.TXT/MISSING.TXT"), 76},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorNumberFor(ENOENT, c.name), c.number);
  }
}

// A bare name has no folder part that could be missing, so 76 would be wrong here.
TEST(ErrorNumberFor, AMissingFileInTheWorkingFolderIs53) {
  EXPECT_EQ(ErrorNumberFor(ENOENT, "UDCSPLIT-NO-SUCH-FILE.TXT"), 53);
}

TEST(ThrowOsError, ThrowsTheMappedNumber) {
  TempDir dir;
  const ErrnoCase cases[] = {
      {ENOSPC, "ENOSPC", 61},
      {EACCES, "EACCES", 75},
      {ENOENT, "ENOENT", 53},
  };
  for (const ErrnoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects 0, so a call that returns without throwing fails the comparison.
    int number = 0;
    try {
      ThrowOsError(c.errnoValue, dir.File("X.TXT"));
    } catch (const RunError& error) {
      number = error.number();
    }
    EXPECT_EQ(number, c.number);
  }
}

}  // namespace
}  // namespace udcsplit
