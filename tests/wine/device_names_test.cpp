// udcsplit.exe and the names Windows keeps for its devices: each is refused before any file is
// touched, with a usage error that names it, where a run would otherwise end with status 0 and
// no file, or with an error that says nothing of why. NUL alone is the null device, as
// /dev/null is on Linux.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FolderBytes;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WindowsBinary;
using udcsplit::testing::WriteFile;

constexpr const char* kInput = "A1 621.3(075)\r\nA2 94(439)\"1945/1956\"\r\n";

TEST(WindowsExeDeviceNames, EachIsAUsageErrorThatNamesIt) {
  const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } kCases[] = {
      {{"-o", "aux.txt", "INPUT.TXT"},
       "option '--ok' names a Windows device, not a file: 'aux.txt'"},
      {{"-o", "COM1", "INPUT.TXT"}, "option '--ok' names a Windows device, not a file: 'COM1'"},
      {{"--problems=sub\\Con.", "INPUT.TXT"},
       "option '--problems' names a Windows device, not a file: 'sub\\Con.'"},
      {{"--log=lpt1.log", "INPUT.TXT"},
       "option '--log' names a Windows device, not a file: 'lpt1.log'"},
      {{"--report=NUL.html", "INPUT.TXT"},
       "option '--report' names a Windows device, not a file: 'NUL.html'"},
      {{"--table=com\xC2\xB2.csv", "INPUT.TXT"},
       "option '--table' names a Windows device, not a file: 'com\xC2\xB2.csv'"},
      {{"CONIN$"}, "INPUT names a Windows device, not a file: 'CONIN$'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.problem);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), kInput);
    const auto result = RunBinaryWith(WindowsBinary(), dir.path(), c.arguments);
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string("udcsplit: ") + c.problem +
                              "\nTry 'udcsplit --help' for more information.\n");
    EXPECT_EQ(FolderBytes(dir.path()), (std::map<std::string, std::string>{{"INPUT.TXT", kInput}}));
  }
}

// The dialog's answers too: the run ends after the questions, before any file is touched, and
// the exit prompt waits as after any other end.
TEST(WindowsExeDeviceNames, ADialogAnswerIsRefusedBeforeAnyFile) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), kInput);
  const auto result = testing::RunBinary(WindowsBinary(), dir.path(),
                                         testing::Answers({"", "", "prn.txt", "", "", "", ""}));
  EXPECT_EQ(result.status, 64);
  EXPECT_NE(result.console.find("udcsplit: 'prn.txt' names a Windows device, not a file: start "
                                "again with another name.\n"),
            std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("Nyomj meg egy billentyut a kilepeshez!"), std::string::npos);
  EXPECT_EQ(FolderBytes(dir.path()), (std::map<std::string, std::string>{{"INPUT.TXT", kInput}}));
}

// -o NUL takes the processed items away as -o /dev/null does on Linux; the other files are
// Linux's.
TEST(WindowsExeDeviceNames, NulAloneIsTheNullDevice) {
  std::map<std::string, std::string> files[2];
  int statuses[2];
  const std::pair<testing::Binary, const char*> kRuns[] = {{testing::LinuxBinary(), "/dev/null"},
                                                           {WindowsBinary(), "NUL"}};
  for (int k = 0; k < 2; ++k) {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), kInput);
    const auto result = RunBinaryWith(kRuns[k].first, dir.path(), {"-q", "-o", kRuns[k].second});
    statuses[k] = result.status;
    files[k] = FolderBytes(dir.path());
  }
  EXPECT_EQ(statuses[0], 0);
  EXPECT_EQ(statuses[1], 0);
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(files[1].count("NUL"), 0u);
}

}  // namespace
}  // namespace udcsplit
