// udcsplit.exe under Wine against the Linux binary: the same answers, arguments and input, in a
// folder each, give the same exit status, the same bytes on each standard stream and the same
// files byte for byte (the run stamps masked). The dialog's fixtures, batch runs, the usage
// errors, the table of bad input, and an error in the middle of a run with the refusal,
// recovery and resumption after it; then what only the Windows build does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/bad_inputs.h"
#include "support/binary_runner.h"
#include "support/hex.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::Binary;
using udcsplit::testing::FolderBytes;
using udcsplit::testing::Hex;
using udcsplit::testing::LinuxBinary;
using udcsplit::testing::ManyLines;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunBinary;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WindowsBinary;
using udcsplit::testing::WriteFile;
using Files = std::map<std::string, std::string>;

// One program run of a case: the dialog with piped answers, or a batch run.
struct Step {
  bool dialog = false;
  std::string answers;  // the dialog's standard input
  std::vector<std::string> arguments;
  std::string input;  // a batch run's standard input
  Files write;        // put in the folder before the step
};

struct Case {
  std::string what;
  Files setup;
  std::vector<Step> steps;
};

Step Dialog(const std::string& answers) { return {true, answers, {}, "", {}}; }
Step Batch(std::vector<std::string> arguments, const std::string& input = "") {
  return {false, "", std::move(arguments), input, {}};
}

// What one step left: its status, its streams (the dialog's one console as `out`; a log written
// there has its run stamps masked), the files.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  Files files;
};

std::vector<Outcome> RunCase(const Binary& binary, const Case& c) {
  TempDir dir;
  for (const auto& [name, bytes] : c.setup) WriteFile(dir.File(name), bytes);
  std::vector<Outcome> outcomes;
  for (const Step& step : c.steps) {
    for (const auto& [name, bytes] : step.write) WriteFile(dir.File(name), bytes);
    Outcome outcome;
    if (step.dialog) {
      const auto result = RunBinary(binary, dir.path(), step.answers);
      outcome.status = result.status;
      outcome.out = result.console;
    } else {
      const auto result = RunBinaryWith(binary, dir.path(), step.arguments, step.input);
      outcome.status = result.status;
      outcome.out = testing::MaskRunStamps(result.out);
      outcome.err = result.err;
    }
    outcome.files = FolderBytes(dir.path());
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

// Where two byte strings part, with the bytes around it in hex: files run to megabytes.
std::string Difference(const std::string& linux, const std::string& windows) {
  const size_t at = static_cast<size_t>(
      std::mismatch(linux.begin(), linux.begin() + std::min(linux.size(), windows.size()),
                    windows.begin())
          .first -
      linux.begin());
  const size_t from = at > 16 ? at - 16 : 0;
  return "sizes " + std::to_string(linux.size()) + " and " + std::to_string(windows.size()) +
         ", first difference at byte " + std::to_string(at) + ": Linux " +
         Hex(linux.substr(from, 48)) + ", Windows " + Hex(windows.substr(from, 48));
}

void ExpectSameBytes(const std::string& what, const std::string& linux,
                     const std::string& windows) {
  if (linux.size() < 2000 && windows.size() < 2000) {
    EXPECT_EQ(linux, windows) << what;
  } else {
    EXPECT_TRUE(linux == windows) << what << ": " << Difference(linux, windows);
  }
}

void ExpectSameOutcomes(const Case& c) {
  SCOPED_TRACE(c.what);
  const std::vector<Outcome> linux = RunCase(LinuxBinary(), c);
  const std::vector<Outcome> windows = RunCase(WindowsBinary(), c);
  ASSERT_EQ(linux.size(), windows.size());
  for (size_t k = 0; k < linux.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    EXPECT_EQ(linux[k].status, windows[k].status);
    ExpectSameBytes("standard output", linux[k].out, windows[k].out);
    ExpectSameBytes("standard error", linux[k].err, windows[k].err);
    std::vector<std::string> linuxNames, windowsNames;
    for (const auto& entry : linux[k].files) linuxNames.push_back(entry.first);
    for (const auto& entry : windows[k].files) windowsNames.push_back(entry.first);
    EXPECT_EQ(linuxNames, windowsNames) << "the files of the folder";
    for (const auto& [name, bytes] : linux[k].files) {
      const auto other = windows[k].files.find(name);
      if (other != windows[k].files.end()) ExpectSameBytes(name, bytes, other->second);
    }
  }
}

// Every fixture of the golden tests: its setup, its piped answers.
TEST(WindowsExe, TheDialogOfEveryFixtureGivesTheBytesOfLinux) {
  const fs::path fixtures(UDCSPLIT_FIXTURES);
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  ASSERT_GE(folders.size(), 8u);
  for (const fs::path& folder : folders) {
    Case c{folder.filename(), {}, {Dialog(ReadFile(folder / "answers"))}};
    if (fs::exists(folder / "setup")) {
      for (const auto& entry : fs::directory_iterator(folder / "setup")) {
        c.setup[entry.path().filename()] = ReadFile(entry.path());
      }
    }
    ExpectSameOutcomes(c);
  }
}

// Each input of the table of bad input, through the dialog with every default.
TEST(WindowsExe, EveryBadInputEndsAsOnLinux) {
  for (const testing::BadInputCase& bad : testing::BadInputCases()) {
    ExpectSameOutcomes({bad.what, {{"INPUT.TXT", bad.input}}, {Dialog("")}});
  }
}

TEST(WindowsExe, BatchRunsAndUsageErrorsGiveTheBytesOfLinux) {
  const std::string input =
      ReadFile(std::string(UDCSPLIT_FIXTURES) + "/mixed_notations/setup/INPUT.TXT");
  const Files setup{{"INPUT.TXT", input}};
  const std::vector<Case> cases = {
      {"input only", setup, {Batch({"INPUT.TXT"})}},
      {"short forms, twice: the second run appends",
       {{"in put.txt", input}},
       {Batch({"-p", "#", "-o", "rec.txt", "-P", "prob.txt", "-l", "log.txt", "-s", "4",
               "in put.txt"}),
        Batch({"-p", "#", "-o", "rec.txt", "-P", "prob.txt", "-l", "log.txt", "in put.txt"})}},
      {"long forms with literal values",
       setup,
       {Batch(
           {"--prefix=0,\"x\"", "--ok=a,b.txt", "--problems=(q) 0.txt", "--log=0", "INPUT.TXT"})}},
      {"quiet, one thread", setup, {Batch({"-q", "--jobs=1", "INPUT.TXT"})}},
      {"four threads on many lines",
       {{"INPUT.TXT", ManyLines(3000)}},
       {Batch({"-j", "4", "INPUT.TXT"})}},
      {"standard input and output", {}, {Batch({"-o", "-", "-P", "-", "-l", "-", "-"}, input)}},
      {"a table and records written back of text input",
       setup,
       {Batch({"--table=T.CSV", "--marc-out=M.MRC", "INPUT.TXT"})}},
      {"an input that is not there", {}, {Batch({"NOPE.TXT"})}},
      {"an output that is the input", setup, {Batch({"-o", "INPUT.TXT", "INPUT.TXT"})}},
      {"an unknown option", setup, {Batch({"--bogus", "INPUT.TXT"})}},
      {"an unknown option that is not ASCII",
       setup,
       {Batch({"--pr\xc3\xa9"
               "fix=#"})}},
      {"a start line that is not a number, not ASCII", setup, {Batch({"-s", "\xc3\xa9"})}},
      {"a missing value", setup, {Batch({"INPUT.TXT", "-o"})}},
      {"two inputs", setup, {Batch({"INPUT.TXT", "OTHER.TXT"})}},
      {"too many threads", setup, {Batch({"--jobs=65", "INPUT.TXT"})}},
      {"the version (the help speaks of Windows: below)", {}, {Batch({"-V"})}},
      {"recovery with nothing to recover", setup, {Batch({"INPUT.TXT"}), Batch({"--recover"})}},
      {"resuming with no journal", setup, {Batch({"--resume"})}},
  };
  for (const Case& c : cases) ExpectSameOutcomes(c);
}

// The help of udcsplit.exe is Linux's, but where it speaks of the system: the README instead of
// the man page, a console window instead of a terminal.
TEST(WindowsExe, TheHelpIsLinuxsInTheWordsOfWindows) {
  TempDir dir;
  const auto linux = RunBinaryWith(LinuxBinary(), dir.path(), {"--help"});
  const auto windows = RunBinaryWith(WindowsBinary(), dir.path(), {"--help"});
  ASSERT_EQ(linux.status, 0);
  EXPECT_EQ(windows.status, 0);
  EXPECT_EQ(windows.err, "");
  std::string expected = linux.out;
  const std::pair<std::string, std::string> kWords[] = {
      {"or 1 in a terminal", "or 1 in a console window"},
      {"no progress line on a terminal", "no progress line in a console window"},
      {"With --jobs above 1 in a terminal, a key stops the run between two lines, and the\n"
       "summary",
       "With --jobs above 1 in a console window, a key stops the run between two lines, and\n"
       "the summary"},
      {"Full documentation: man udcsplit", "Full documentation: README.txt beside udcsplit.exe"},
  };
  for (const auto& [posix, words] : kWords) {
    const size_t at = expected.find(posix);
    ASSERT_NE(at, std::string::npos) << posix;
    expected.replace(at, posix.size(), words);
  }
  EXPECT_EQ(windows.out, expected);
  EXPECT_EQ(windows.out.find("terminal"), std::string::npos);
  EXPECT_EQ(windows.out.find("man "), std::string::npos);
}

// The report of a run: its JSON form holds the figures of Linux's, once what differs from run to
// run of the same input (the start, the duration, the threads) is masked, and the HTML page is
// written whole.
TEST(WindowsExe, TheReportOfARunHoldsTheFiguresOfLinux) {
  const std::string input =
      ReadFile(std::string(UDCSPLIT_FIXTURES) + "/mixed_notations/setup/INPUT.TXT");
  const auto masked = [](const std::string& json) {
    static const std::regex kVarying("\"(startedAt|durationSeconds|threads)\": [^,\r\n]*");
    return std::regex_replace(json, kVarying, "\"$1\": *");
  };
  std::map<std::string, std::string> reports;
  const std::vector<std::pair<std::string, Binary>> binaries = {{"linux", LinuxBinary()},
                                                                {"windows", WindowsBinary()}};
  for (const auto& [system, binary] : binaries) {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), input);
    const auto result =
        RunBinaryWith(binary, dir.path(), {"-q", "--report=r.json", "--table=t.csv", "INPUT.TXT"});
    ASSERT_EQ(result.status, 0) << system << ": " << result.err;
    reports[system] = masked(ReadFile(dir.File("r.json")));
  }
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), input);
  const auto html =
      RunBinaryWith(WindowsBinary(), dir.path(), {"-q", "--report=r.html", "INPUT.TXT"});
  ASSERT_EQ(html.status, 0) << html.err;
  const std::string page = ReadFile(dir.File("r.html"));
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("</html>"), std::string::npos);
  EXPECT_NE(reports["linux"].find("\"problems\""), std::string::npos);
  ExpectSameBytes("r.json", reports["linux"], reports["windows"]);
}

// A line shorter than the item id's width stops the run with the error report and leaves the
// journal: a new run on the files is refused, recovery cuts them back, and once the line is
// mended the run resumes from the journal to the end.
TEST(WindowsExe, AnErrorMidRunThenTheRefusalRecoveryAndResumeGiveTheBytesOfLinux) {
  const std::string lines = ManyLines(4000);
  const std::string broken = lines + "0004001\r\n00004002 5\r\n";
  const std::string mended = lines + "00004001 6\r\n00004002 5\r\n";
  Step mend = Batch({"--resume"});
  mend.write = {{"INPUT.TXT", mended}};
  ExpectSameOutcomes({"in batch mode",
                      {{"INPUT.TXT", broken}},
                      {Batch({"INPUT.TXT"}), Batch({"INPUT.TXT"}), Batch({"--recover"}), mend}});
  Step again = Dialog("\n\n\n\n\n4001\n");
  again.write = {{"INPUT.TXT", mended}};
  ExpectSameOutcomes({"in the dialog, resumed at the line recovery names",
                      {{"INPUT.TXT", broken}},
                      {Dialog(""), Batch({"--recover"}), again}});
}

// Started with no standard output at all, a run whose records go there (-o -) stops at Start
// with error 61 and leaves nothing behind, as with a standard output closed on Linux (>&-).
TEST(WindowsExe, NoStandardOutputForTheRecordsIsError61AtStartAsOnLinux) {
  const std::vector<std::string> arguments = {"-o", "-", "INPUT.TXT"};
  std::vector<Outcome> outcomes;
  for (const bool windows : {false, true}) {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
    testing::StreamsResult result;
    if (windows) {
      result =
          RunBinaryWith(testing::WindowsBinaryStartedWith("--no-output"), dir.path(), arguments);
    } else {
      std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >&-", UDCSPLIT_BINARY};
      shell.insert(shell.end(), arguments.begin(), arguments.end());
      result = testing::RunProgramWith("/bin/sh", dir.path(), shell);
    }
    outcomes.push_back({result.status, result.out, result.err, FolderBytes(dir.path())});
  }
  EXPECT_EQ(outcomes[1].status, 1);
  EXPECT_NE(outcomes[1].err.find("Hiba! Szama: 61 \nHelye: Start\n"), std::string::npos)
      << outcomes[1].err;
  EXPECT_EQ(outcomes[0].status, outcomes[1].status);
  EXPECT_EQ(outcomes[0].err, outcomes[1].err);
  EXPECT_TRUE(outcomes[0].files == outcomes[1].files);
  EXPECT_EQ(outcomes[1].files.size(), 1u);
}

// A MARC input needs yaz and libxml2, which the Windows build does not bring: the run stops at
// Start with a line that names the DLLs, and leaves nothing behind.
TEST(WindowsExe, MarcInputWithoutYazIsAClearErrorAtStart) {
  TempDir dir;
  // A leader and an empty directory: enough for the format to be told by its first bytes.
  WriteFile(dir.File("export.mrc"), "00026nam a2200025 a 4500\x1e\x1d");
  const auto result = RunBinaryWith(WindowsBinary(), dir.path(), {"export.mrc"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("udcsplit: MARC records need yaz5.dll and libxml2.dll: yaz5.dll: "),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Hiba! Szama: 57 \nHelye: Start\n"), std::string::npos) << result.err;
  EXPECT_EQ(FolderBytes(dir.path()).size(), 1u);
}

// Nor does it bring libxlsxwriter: an .xlsx table is a usage error before anything is opened,
// in Windows's words with no library's name, and a CSV table still works.
TEST(WindowsExe, AnXlsxTableIsAUsageErrorWithNothingWritten) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "1 94(439)\n");
  const auto refused = RunBinaryWith(WindowsBinary(), dir.path(), {"--table=t.xlsx", "in.txt"});
  EXPECT_EQ(refused.status, 64);
  EXPECT_NE(refused.err.find("cannot write an .xlsx file in udcsplit.exe; name a CSV file "
                             "instead of 't.xlsx', which a spreadsheet opens as well"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("libxlsxwriter"), std::string::npos) << "no library's name";
  EXPECT_EQ(FolderBytes(dir.path()).size(), 1u);

  const auto csv = RunBinaryWith(WindowsBinary(), dir.path(), {"--table=t.csv", "in.txt"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(ReadFile(dir.File("t.csv")).find("(439)"), std::string::npos);
}

}  // namespace
}  // namespace udcsplit
