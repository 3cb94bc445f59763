// The folder of a name on POSIX: only '/' separates, so a backslash is part of a file's name.
#include "platform/path_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

TEST(PathFolder, OnlyTheSlashSeparates) {
  const struct {
    const char* name;
    const char* folder;
  } kCases[] = {
      {"OK.TXT", "."},   {"a/OK.TXT", "a"},   {"a/b\\OK.TXT", "a"},        {"a\\b\\OK.TXT", "."},
      {"/OK.TXT", "/"},  {"//OK.TXT", "/"},   {"/srv/a/OK.TXT", "/srv/a"}, {"a//b//OK.TXT", "a//b"},
      {"./OK.TXT", "."}, {"C:\\OK.TXT", "."}, {"../a/OK.TXT", "../a"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FolderOf(c.name), c.folder) << c.name;
  }
}

}  // namespace
}  // namespace udcsplit
