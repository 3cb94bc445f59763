// The README's nightly script and its Windows batch file do the same: run under /bin/sh with the
// Linux binary and under Wine's cmd.exe with udcsplit.exe, on a night whose export breaks the run
// and on the next start, which resumes it from the journal once the export is mended, they leave
// the same files and statuses. The day is fixed (the batch file asks PowerShell for it, which
// Wine lacks) and the folders are the tests' own. And what only the batch file does: without a
// day it runs nothing, and while a run holds the files it says so instead of a failed recovery.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::FolderBytes;
using udcsplit::testing::ManyLines;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunProgramWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WindowsBinary;
using udcsplit::testing::WriteFile;

constexpr const char* kDay = "2026-01-15";

// The first block of README.md that starts with `opening` (its fence line included).
std::string ReadmeBlock(const std::string& opening) {
  const std::string readme =
      ReadFile((fs::path(UDCSPLIT_FIXTURES) / ".." / ".." / ".." / "README.md").string());
  const size_t start = readme.find(opening);
  if (start == std::string::npos) return "";
  const size_t from = readme.find('\n', start) + 1;
  return readme.substr(from, readme.find("```", from) - from);
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what << " is not in\n" << text;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A Linux path as Wine's drive Z: names it.
std::string OnDriveZ(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// The README's batch file for udcsplit.exe, the catalogue in `catalogue`, written into
// `scripts` as nightly.bat; the day fixed unless `askPowerShell`. Returns the command that runs
// it under Wine.
std::vector<std::string> WriteBatchFile(const std::string& catalogue, const std::string& scripts,
                                        bool askPowerShell) {
  const std::string exeFolder = fs::path(WindowsBinary().command[1]).parent_path().string();
  std::string file =
      Replaced(ReadmeBlock("```bat"), "C:\\Program Files\\udcsplit", OnDriveZ(exeFolder));
  file = Replaced(file, "C:\\catalogue", OnDriveZ(catalogue));
  if (!askPowerShell) {
    file = std::regex_replace(file, std::regex("for /f [^\n]*\n"),
                              "set \"day=" + std::string(kDay) + "\"\n");
  }
  WriteFile(scripts + "/nightly.bat", std::regex_replace(file, std::regex("\n"), "\r\n"));
  return {WindowsBinary().command[0], "cmd.exe", "/c", OnDriveZ(scripts + "/nightly.bat")};
}

struct Night {
  int status;
  std::string err;
  std::map<std::string, std::string> files;
};

TEST(WindowsExeNightly, TheBatchFileDoesWhatTheShellScriptDoes) {
  const std::string script = ReadmeBlock("```\n#!/bin/sh");
  const std::string batch = ReadmeBlock("```bat");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(batch.empty());
  const std::string lines = ManyLines(300);
  const std::string broken = lines + "0000301\r\n00000302 5\r\n";
  const std::string mended = lines + "00000301 6\r\n00000302 5\r\n";

  std::vector<Night> nights[2];
  for (const bool windows : {false, true}) {
    TempDir catalogue;
    TempDir scripts;
    std::string program;
    std::vector<std::string> arguments;
    testing::Environment environment;
    if (windows) {
      std::vector<std::string> command =
          WriteBatchFile(catalogue.path(), scripts.path(), /*askPowerShell=*/false);
      program = command[0];
      arguments.assign(command.begin() + 1, command.end());
    } else {
      std::string file = Replaced(script, "$(date +%Y-%m-%d)", kDay);
      file = Replaced(file, "/srv/catalogue", catalogue.path());
      WriteFile(scripts.File("nightly"), file);
      program = "/bin/sh";
      arguments = {scripts.File("nightly")};
      const std::string binaryFolder = fs::path(UDCSPLIT_BINARY).parent_path().string();
      environment = {{"PATH", binaryFolder + ":" + std::getenv("PATH")}};
    }
    for (const std::string& input : {broken, mended}) {
      WriteFile(catalogue.File("export.txt"), input);
      const auto result = RunProgramWith(program, scripts.path(), arguments, "", environment);
      nights[windows].push_back({result.status,
                                 std::regex_replace(result.err, std::regex("\r\n"), "\n"),
                                 FolderBytes(catalogue.path())});
    }
  }
  ASSERT_EQ(nights[1].size(), 2u);
  EXPECT_EQ(nights[1][0].status, 1);
  EXPECT_NE(nights[1][0].err.find("udcsplit ended with status 1; see log-" + std::string(kDay) +
                                  ".txt\n"),
            std::string::npos)
      << nights[1][0].err;
  EXPECT_TRUE(nights[1][0].files.count("log-" + std::string(kDay) + ".txt.journal"));
  EXPECT_EQ(nights[1][1].status, 0) << nights[1][1].err;
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("night " + std::to_string(k + 1));
    EXPECT_EQ(nights[0][k].status, nights[1][k].status);
    EXPECT_EQ(nights[0][k].err, nights[1][k].err);
    EXPECT_TRUE(nights[0][k].files == nights[1][k].files);
  }
}

// Where PowerShell gives no day (Wine has none), the batch file says so and runs nothing,
// instead of writing ok-.txt for every night.
TEST(WindowsExeNightly, WithoutADayTheBatchFileRunsNothing) {
  TempDir catalogue;
  TempDir scripts;
  WriteFile(catalogue.File("export.txt"), ManyLines(10));
  const std::vector<std::string> command =
      WriteBatchFile(catalogue.path(), scripts.path(), /*askPowerShell=*/true);
  const auto result = RunProgramWith(command[0], scripts.path(),
                                     std::vector<std::string>(command.begin() + 1, command.end()));
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("nightly: PowerShell gave no date; nothing was run\r\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(FolderBytes(catalogue.path()).size(), 1u) << "export.txt alone";
}

// A second start while the night's run still writes its files: the batch file says they are in
// use and leaves them to that run, which ends as it would have.
TEST(WindowsExeNightly, WhileARunHoldsItsFilesTheBatchFileLeavesThemToIt) {
  TempDir catalogue;
  TempDir scripts;
  const std::string day = kDay;
  WriteFile(catalogue.File("export.txt"), ManyLines(10));
  testing::Command first = WindowsBinary().command;
  const std::vector<std::string> arguments = {"--quiet",
                                              "-o",
                                              "ok-" + day + ".txt",
                                              "-P",
                                              "problems-" + day + ".txt",
                                              "-l",
                                              "log-" + day + ".txt",
                                              "-"};
  first.insert(first.end(), arguments.begin(), arguments.end());
  testing::UdcsplitProcess running(catalogue.path(), ManyLines(20), {}, first);
  const std::string journal = catalogue.File("log-" + day + ".txt.journal");
  // The run has started its files once its journal is there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!testing::FileExists(journal) && std::chrono::steady_clock::now() < deadline) {
  }
  ASSERT_TRUE(testing::FileExists(journal));
  const std::vector<std::string> command =
      WriteBatchFile(catalogue.path(), scripts.path(), /*askPowerShell=*/false);
  const auto second = RunProgramWith(command[0], scripts.path(),
                                     std::vector<std::string>(command.begin() + 1, command.end()));
  running.CloseInput();
  const auto ended = running.Wait();
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.err.find("nightly: log-" + day +
                            ".txt is in use: a run on these files has not ended\r\n"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.err.find("Recovery failed"), std::string::npos) << second.err;
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ReadFile(catalogue.File("ok-" + day + ".txt")).empty(), false);
  EXPECT_FALSE(testing::FileExists(journal));
}

}  // namespace
}  // namespace udcsplit
