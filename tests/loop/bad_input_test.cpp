// Input that comes from old systems: odd line ends, NUL and high bytes, Ctrl-Z, lines at and
// past the longest text, lines of nothing but separators, and the longest notation of each
// kind. None may crash, hang or lose a line; each ends as stated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_check.h"
#include "run/program.h"
#include "support/analysis_harness.h"
#include "support/in_memory_run.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FixedClock;
using udcsplit::testing::MemoryFileSystem;
using udcsplit::testing::ScriptedConsole;
using udcsplit::testing::SplitLines;

// One input file and all that a run over it must leave behind. An empty `errorReport` means that
// the run must end with the success message; otherwise the report must appear and that message
// must not. `ok` and `problems` hold the expected lines in order, without their line ends.
struct BadInputCase {
  std::string what;
  std::string input;
  int status;
  std::string errorReport;  // the error report's three lines, or empty
  std::vector<std::string> ok;
  std::vector<std::string> problems;
};

// The spaces before the line ends are part of the expected text, as the transcript is searched for
// the exact string. Report(15, "Start", 1) gives "Hiba! Szama: 15 ", "Helye: Start" and "A
// legutoljara beolvasott sor szama:  1 ".
std::string Report(int number, std::string_view place, int line) {
  return "Hiba! Szama: " + std::to_string(number) + " \nHelye: " + std::string(place) +
         "\nA legutoljara beolvasott sor szama:  " + std::to_string(line) + " \n";
}

// Both tests below run over this list. In the expected records '%' is the default prefix, set
// before each notation: "A1 5" gives "A1 %5".
std::vector<BadInputCase> Cases() {
  using namespace std::string_literals;
  // Short enough that id, prefix and enclosing signs still fit within 32767 bytes: the place
  // record is 3 + 1 + 1 + 32000 + 1 = 32006 bytes long.
  const std::string digits(32000, '7');
  // Exactly 3 + 32764 = 32767 bytes, so the line itself can be read, but the '%' in its record
  // makes 32768. The error therefore comes at "fotablazat vege"; with one more digit the line is
  // already too long and the error comes at "Start".
  const std::string longLine = "A1 " + std::string(32764, '6');
  // The `s` suffix and the explicit length 5 keep the NUL in the first case, where a plain literal
  // would end after "A". Literals are split after "\x1a" when a letter such as A or B follows,
  // since the hex escape would otherwise take it as a further digit.
  return {
      {"NUL and high bytes in ids and notations",
       "A\0 5\r\n\xe1\xe9 (439)\xff\r\n"s,
       0,
       "",
       {std::string("A\0 %5", 5), "\xe1\xe9 %(439)"},
       {}},
      {"Ctrl-Z in the middle of a line ends it and the input",
       "A1 621\x1a.3\r\nB2 5\r\n",
       0,
       "",
       {"A1 %621"},
       {}},
      {"Ctrl-Z at the start of a line",
       "A1 5\r\n\x1a"
       "B2 6\r\n",
       0,
       "",
       {"A1 %5"},
       {}},
      {"Ctrl-Z first",
       "\x1a"
       "A1 5\r\n",
       0,
       "",
       {},
       {}},
      {"CR only", "A1 5\rB2 6\r", 0, "", {"A1 %5", "B2 %6"}, {}},
      {"LF only, no last line end", "A1 5\nB2 6", 0, "", {"A1 %5", "B2 %6"}, {}},
      {"mixed line ends; LF CR is one",
       "A1 5\r\nB2 6\nC3 7\rD4 8\n\rE5 9",
       0,
       "",
       {"A1 %5", "B2 %6", "C3 %7", "D4 %8", "E5 %9"},
       {}},
      {"an empty file", "", 0, "", {}, {}},
      {"a file of empty lines", "\r\n\r\n\n\r", 0, "", {}, {}},
      {"a line of 32767 bytes whose record passes 32767 bytes",
       longLine + "\r\n",
       1,
       Report(15, "fotablazat vege", 1),
       {},
       {}},
      {"a line of 32768 bytes",
       "A1 " + std::string(32765, '6') + "\r\n",
       1,
       Report(15, "Start", 1),
       {},
       {}},
      {"a line after a line of 32768 bytes is not read",
       "A1 5\r\n" + std::string(32768, '6'),
       1,
       Report(15, "megszakit\xf3 szubrutin", 2),
       {"A1 %5"},
       {}},
      {"only separators", "A1  + : +  :\r\n", 0, "", {}, {}},
      // "_", "[" and "]" are name characters once the clean-up has passed them.
      {"separators with brackets", "A1  +_[:] _+:\r\n", 0, "", {"A1 %_[", "A1 %] _+:"}, {}},
      {"only opening parentheses", "A1 ((((((\r\n", 0, "", {}, {}},
      {"only quotation marks", "A1 \"\"\"\"\"\r\n", 0, "", {"A1 %\"\"", "A1 %\"\"", "A1 %\""}, {}},
      {"the longest main-table number", "A1 " + digits + "\r\n", 0, "", {"A1 %" + digits}, {}},
      {"the longest place", "A1 (" + digits + ")\r\n", 0, "", {"A1 %(" + digits + ")"}, {}},
      {"the longest form", "A1 (0" + digits + ")\r\n", 0, "", {"A1 %(0" + digits + ")"}, {}},
      {"the longest ethnic grouping",
       "A1 (=" + digits + ")\r\n",
       0,
       "",
       {"A1 %(=" + digits + ")"},
       {}},
      {"the longest language", "A1 =" + digits + "\r\n", 0, "", {"A1 %=" + digits}, {}},
      {"the longest characteristic", "A1 -0" + digits + "\r\n", 0, "", {"A1 %-0" + digits}, {}},
      {"the longest point of view", "A1 .00" + digits + "\r\n", 0, "", {"A1 %.00" + digits}, {}},
      {"the longest name", "A1 Z" + digits + "\r\n", 0, "", {"A1 %Z" + digits}, {}},
      {"the longest time", "A1 \"" + digits + "\"\r\n", 0, "", {"A1 %\"" + digits + "\""}, {}},
  };
}

TEST(BadInput, EndsAsStatedWithoutLosingALine) {
  for (const BadInputCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.files["INPUT.TXT"] = c.input;
    ScriptedConsole console;
    FixedClock clock;
    EXPECT_EQ(RunProgram(console, clock, files), c.status);
    if (c.errorReport.empty()) {
      EXPECT_NE(console.transcript().find("A program sikeresen lefutott.\n"), std::string::npos);
    } else {
      // A report of three lines is matched as one block, so its number, place and line number must
      // all belong to the same error.
      EXPECT_NE(console.transcript().find(c.errorReport), std::string::npos)
          << console.transcript();
      // Searched without the line end, unlike the check for success, so that the message fails the
      // case whatever follows it.
      EXPECT_EQ(console.transcript().find("A program sikeresen lefutott."), std::string::npos);
    }
    // Records are compared after a failed run too: when the second line is too long, the record of
    // the first, "A1 %5", must still be there.
    EXPECT_EQ(SplitLines(files.files["OK.TXT"]), c.ok);
    EXPECT_EQ(SplitLines(files.files["PROBLEMS.TXT"]), c.problems);
    // The log and the record files agree, and every log line is whole.
    EXPECT_EQ(fuzzing::CheckInput(c.input), "");
    const std::string& log = files.files["NAPLO.TXT"];
    // With fewer than two bytes, `log.size() - 2` would wrap round and `substr` would throw. Being
    // an ASSERT, it also ends the test, leaving the later cases unrun.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }
}

// Several analysis threads end every case with the bytes of one.
TEST(BadInput, EndsTheSameOnSeveralThreads) {
  for (const BadInputCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.files["INPUT.TXT"] = c.input;
    // Both runs get the same input and differ only in the last argument, the number of threads.
    // The expected values of the case are not looked at here; the test above holds the program to
    // them.
    const testing::InMemoryRun one = testing::RunInMemory(files, {}, 1);
    const testing::InMemoryRun several = testing::RunInMemory(files, {}, 4);
    EXPECT_EQ(one.status, several.status);
    EXPECT_EQ(one.transcript, several.transcript);
    // Compares the whole set of files at once. As a plain truth check it prints no contents on
    // failure, which would exceed 32000 bytes in the longest cases; the trace names the case
    // instead.
    EXPECT_TRUE(one.files == several.files);
  }
}

}  // namespace
}  // namespace udcsplit
