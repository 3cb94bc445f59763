// The folder of a name on Windows: '/' and '\' both separate, and a drive may lead.
#include "platform/path_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

TEST(PathFolder, BothSlashesSeparateAndADriveLeads) {
  const struct {
    const char* name;
    const char* folder;
  } kCases[] = {
      {"OK.TXT", "."},
      {"a\\OK.TXT", "a"},
      {"a/b\\OK.TXT", "a/b"},
      {"a\\\\b//OK.TXT", "a\\\\b"},
      {"C:\\OK.TXT", "C:\\"},
      {"c:/OK.TXT", "c:/"},
      {"C:\\\\OK.TXT", "C:\\"},
      {"C:OK.TXT", "C:"},
      {"C:\\Users\\kata\\OK.TXT", "C:\\Users\\kata"},
      {"\\OK.TXT", "\\"},
      {"\\\\server\\share\\OK.TXT", "\\\\server\\share"},
      {"1:\\OK.TXT", "1:"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FolderOf(c.name), c.folder) << c.name;
  }
}

}  // namespace
}  // namespace udcsplit
