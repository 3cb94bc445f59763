// Input that comes from old systems: odd line ends, NUL and high bytes, Ctrl-Z, lines at and
// past the longest text, lines of nothing but separators, and the longest notation of each
// kind. None may crash, hang or lose a line; each ends as stated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_check.h"
#include "run/program.h"
#include "support/analysis_harness.h"
#include "support/bad_inputs.h"
#include "support/in_memory_run.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit {
namespace {

using udcsplit::testing::BadInputCase;
using udcsplit::testing::BadInputCases;
using udcsplit::testing::FixedClock;
using udcsplit::testing::MemoryFileSystem;
using udcsplit::testing::ScriptedConsole;
using udcsplit::testing::SplitLines;

TEST(BadInput, EndsAsStatedWithoutLosingALine) {
  for (const BadInputCase& c : BadInputCases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.files["INPUT.TXT"] = c.input;
    ScriptedConsole console;
    FixedClock clock;
    EXPECT_EQ(RunProgram(console, clock, files), c.status);
    if (c.errorReport.empty()) {
      EXPECT_NE(console.transcript().find("A program sikeresen lefutott.\n"), std::string::npos);
    } else {
      EXPECT_NE(console.transcript().find(c.errorReport), std::string::npos)
          << console.transcript();
      EXPECT_EQ(console.transcript().find("A program sikeresen lefutott."), std::string::npos);
    }
    EXPECT_EQ(SplitLines(files.files["OK.TXT"]), c.ok);
    EXPECT_EQ(SplitLines(files.files["PROBLEMS.TXT"]), c.problems);
    // The log and the record files agree, and every log line is whole.
    EXPECT_EQ(fuzzing::CheckInput(c.input), "");
    const std::string& log = files.files["NAPLO.TXT"];
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }
}

// Several analysis threads end every case with the bytes of one.
TEST(BadInput, EndsTheSameOnSeveralThreads) {
  for (const BadInputCase& c : BadInputCases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.files["INPUT.TXT"] = c.input;
    const testing::InMemoryRun one = testing::RunInMemory(files, {}, 1);
    const testing::InMemoryRun several = testing::RunInMemory(files, {}, 4);
    EXPECT_EQ(one.status, several.status);
    EXPECT_EQ(one.transcript, several.transcript);
    EXPECT_TRUE(one.files == several.files);
  }
}

}  // namespace
}  // namespace udcsplit
