// udcsplit.exe under Wine when runs meet: a second run on the files of one that is under way is
// refused at Start with error 70 (the outputs are held through sharing modes), as on Linux; and a
// run killed at any moment, recovered (--recover, then the dialog at the line it names, or
// --resume in one step), ends with the records of one uninterrupted run of the Linux binary.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::Answers;
using udcsplit::testing::Binary;
using udcsplit::testing::FileExists;
using udcsplit::testing::FolderBytes;
using udcsplit::testing::LinuxBinary;
using udcsplit::testing::ManyLines;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunBinary;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::UdcsplitProcess;
using udcsplit::testing::WindowsBinary;
using udcsplit::testing::WriteFile;

testing::Command CommandOf(const Binary& binary, const std::vector<std::string>& arguments = {}) {
  testing::Command command = binary.command;
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

uint64_t SizeOf(const std::string& path) {
  std::error_code error;
  const uint64_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// Polls until `reached` holds, or a minute has passed.
void WaitUntil(const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!reached() && std::chrono::steady_clock::now() < deadline) {
  }
}

struct Locked {
  testing::RunResult second;
  testing::RunResult first;
  std::map<std::string, std::string> files;
};

// A batch run reading its lines from standard input holds its files from the first line on and
// waits for more; a dialog run with every default then starts on the same files.
Locked SecondRunWhileTheFirstWaits(const Binary& binary) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(30));
  Locked locked;
  UdcsplitProcess first(dir.path(), ManyLines(20), {}, CommandOf(binary, {"-"}));
  WaitUntil([&] { return FileExists(dir.File("NAPLO.TXT.journal")); });
  locked.second = RunBinary(binary, dir.path(), "");
  first.CloseInput();
  locked.first = first.Wait();
  locked.files = FolderBytes(dir.path());
  return locked;
}

// The second run's error report is Linux's, with one line after it on Windows that names the
// file another program holds (Wine's Restart Manager names no program: Windows' would add
// "(udcsplit.exe)").
TEST(WindowsExeLocks, ASecondRunAtStartIsError70AsOnLinux) {
  const Locked linux = SecondRunWhileTheFirstWaits(LinuxBinary());
  const Locked windows = SecondRunWhileTheFirstWaits(WindowsBinary());
  EXPECT_EQ(windows.second.status, 1);
  const std::string report =
      "Hiba! Szama: 70 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n";
  std::string expected = linux.second.console;
  const size_t at = expected.find(report);
  ASSERT_NE(at, std::string::npos) << expected;
  expected.insert(at + report.size(),
                  "udcsplit: OK.TXT is open in another program: close it there, then run again.\n");
  EXPECT_EQ(windows.second.console, expected);
  EXPECT_EQ(linux.first.status, 0);
  EXPECT_EQ(windows.first.status, 0);
  EXPECT_EQ(linux.first.console, windows.first.console);
  EXPECT_TRUE(linux.files == windows.files) << "the files of the first run";
}

// In batch mode the line that names the held file follows the error report on standard error.
TEST(WindowsExeLocks, ABatchRunNamesTheHeldFileOnStandardError) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(30));
  UdcsplitProcess first(dir.path(), ManyLines(20), {},
                        CommandOf(WindowsBinary(), {"-P", "held.txt", "-"}));
  WaitUntil([&] { return FileExists(dir.File("NAPLO.TXT.journal")); });
  const auto second = RunBinaryWith(WindowsBinary(), dir.path(), {"-P", "held.txt", "INPUT.TXT"});
  first.CloseInput();
  EXPECT_EQ(first.Wait().status, 0);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err,
            "Hiba! Szama: 70 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n"
            "udcsplit: OK.TXT is open in another program: close it there, then run again.\n");
}

// The records of one uninterrupted run of the Linux binary over `input`.
struct WholeRun {
  std::string ok;
  std::string problems;
};

WholeRun RunWhole(const std::string& input) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), input);
  EXPECT_EQ(RunBinary(LinuxBinary(), dir.path(), "").status, 0);
  return {ReadFile(dir.File("OK.TXT")), ReadFile(dir.File("PROBLEMS.TXT"))};
}

// The last line of `--recover`, the one to answer at "Kovetkezo sor:"; "" when it failed.
std::string RecoverWith(const Binary& binary, const std::string& dir) {
  const auto result = RunBinaryWith(binary, dir, {"--recover"});
  if (result.status != 0 || result.out.size() < 2 || result.out.back() != '\n') return "";
  const size_t start = result.out.rfind('\n', result.out.size() - 2) + 1;
  return result.out.substr(start, result.out.size() - 1 - start);
}

struct KillCase {
  std::string what;
  std::function<bool(const TempDir&)> reached;
  bool resume;  // --resume, else --recover and the dialog at the line it names
};

// Killed (SIGKILL, which Windows knows as TerminateProcess: no handler runs) early, while the
// records are being written and deep into the log; each then recovered one way or the other.
TEST(WindowsExeCrash, KilledAnywhereRecoveredAndResumedGivesTheRecordsOfOneLinuxRun) {
  const std::string input = ManyLines(150000);
  const WholeRun whole = RunWhole(input);
  const std::vector<KillCase> cases = {
      {"as soon as the journal is there",
       [](const TempDir& dir) { return FileExists(dir.File("NAPLO.TXT.journal")); }, false},
      {"once the processed items have grown",
       [](const TempDir& dir) { return SizeOf(dir.File("OK.TXT")) > 0; }, true},
      {"with the log at 5 MB",
       [](const TempDir& dir) { return SizeOf(dir.File("NAPLO.TXT")) >= 5u << 20; }, false},
      {"with the log at 30 MB",
       [](const TempDir& dir) { return SizeOf(dir.File("NAPLO.TXT")) >= 30u << 20; }, true},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), input);
    {
      UdcsplitProcess run(dir.path(), "", {}, CommandOf(WindowsBinary()));
      run.CloseInput();
      WaitUntil([&] { return c.reached(dir); });
      run.Signal(SIGKILL);
      ASSERT_EQ(run.Wait().status, 128 + SIGKILL) << "the run ended before the moment";
    }
    ASSERT_TRUE(FileExists(dir.File("NAPLO.TXT.journal")));
    if (c.resume) {
      const auto resumed = RunBinaryWith(WindowsBinary(), dir.path(), {"--resume"});
      EXPECT_EQ(resumed.status, 0) << resumed.err;
    } else {
      const std::string next = RecoverWith(WindowsBinary(), dir.path());
      ASSERT_FALSE(next.empty());
      const auto resumed =
          RunBinary(WindowsBinary(), dir.path(), Answers({"", "", "", "", "", next}));
      EXPECT_EQ(resumed.status, 0) << resumed.console;
    }
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == whole.ok);
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == whole.problems);
    EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal")));
  }
}

}  // namespace
}  // namespace udcsplit
