// The README's nightly script and its Windows batch file do the same: run under /bin/sh with the
// Linux binary and under Wine's cmd.exe with udcsplit.exe, on a night whose export breaks the run
// and on the next start, which resumes it from the journal once the export is mended, they leave
// the same files and statuses. The day is fixed (the batch file asks PowerShell for it, which
// Wine lacks) and the folders are the tests' own.
#include <gtest/gtest.h>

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
      const std::string exeFolder = fs::path(WindowsBinary().command[1]).parent_path().string();
      std::string file = Replaced(batch, "C:\\Program Files\\udcsplit", OnDriveZ(exeFolder));
      file = Replaced(file, "C:\\catalogue", OnDriveZ(catalogue.path()));
      file = std::regex_replace(file, std::regex("for /f [^\n]*\n"),
                                "set \"day=" + std::string(kDay) + "\"\n");
      WriteFile(scripts.File("nightly.bat"), std::regex_replace(file, std::regex("\n"), "\r\n"));
      program = WindowsBinary().command[0];
      arguments = {"cmd.exe", "/c", OnDriveZ(scripts.File("nightly.bat"))};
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

}  // namespace
}  // namespace udcsplit
