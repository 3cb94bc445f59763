// udcsplit.exe and a path past 300 characters: the run writes its files there as Linux does.
// (Windows itself refuses such a path without the \\?\ prefix unless the long-path policy is
// set; Wine has no limit, so this checks the prefixed names reach the right files.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ReadFile;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

TEST(WindowsExeLongPath, TheFilesOfAPathPast300CharactersAreThoseOfLinux) {
  std::string deep;
  for (int k = 0; k < 8; ++k) deep += std::string(40, static_cast<char>('a' + k)) + "/";
  const std::vector<std::pair<testing::Binary, char>> kRuns = {{testing::LinuxBinary(), '/'},
                                                               {testing::WindowsBinary(), '\\'}};
  std::string files[2][3];
  for (size_t k = 0; k < kRuns.size(); ++k) {
    TempDir dir;
    std::filesystem::create_directories(dir.File(deep));
    WriteFile(dir.File(deep + "INPUT.TXT"), "A1 621.3(075)\r\nA2 94(439)\"1945/1956\"\r\n");
    std::string given = deep;
    for (char& c : given) c = c == '/' ? kRuns[k].second : c;
    ASSERT_GT(given.size() + 12, 300u);
    const auto result = RunBinaryWith(kRuns[k].first, dir.path(),
                                      {"-q", "-o", given + "OK.TXT", "-P", given + "PROBLEMS.TXT",
                                       "-l", given + "NAPLO.TXT", given + "INPUT.TXT"});
    ASSERT_EQ(result.status, 0) << kRuns[k].first.name << ": " << result.err;
    files[k][0] = ReadFile(dir.File(deep + "OK.TXT"));
    files[k][1] = ReadFile(dir.File(deep + "PROBLEMS.TXT"));
    files[k][2] = testing::MaskRunStamps(ReadFile(dir.File(deep + "NAPLO.TXT")));
  }
  EXPECT_NE(files[0][0], "");
  for (int f = 0; f < 3; ++f) EXPECT_EQ(files[1][f], files[0][f]) << f;
}

}  // namespace
}  // namespace udcsplit
