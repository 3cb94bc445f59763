// Tests of what the analogy check does to the run state: on a match it logs the problem and
// raises the problem flag; without one it writes nothing and changes nothing.
#include "analysis/analogy_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "output/output_stream.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using udcsplit::testing::MemorySink;

struct CheckedState {
  CheckedState() : stream(std::make_unique<MemorySink>(&log)) {
    state.out.log = &stream;
    state.rest = "621.3(075)";
    state.outRecord = "A1 %621.3";
    state.locationLabel = "Fotablazati szam";
  }
  std::string Log() {
    stream.Flush();
    return log;
  }

  std::string log;
  OutputStream stream;
  LineState state;
};

TEST(CheckAnalogy, LogsTheAnalogyAndRaisesTheProblemFlagOnAMatch) {
  for (std::string_view subject : {"002-05", "-034", "3.07(439)", "999"}) {
    SCOPED_TRACE("subject \"" + std::string(subject) + "\"");
    CheckedState c;
    c.state.analogySubject = subject;
    c.state.problemFlag = false;
    CheckAnalogy(c.state);
    EXPECT_EQ(c.Log(), "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.\r\n");
    EXPECT_TRUE(c.state.problemFlag);
    EXPECT_EQ(c.state.problemReason, ProblemReason::kAnalogy);
    EXPECT_EQ(c.state.locationLabel, analogy_text::kLabel);
    EXPECT_EQ(c.state.analogySubject, subject);
    EXPECT_EQ(c.state.rest, "621.3(075)");
    EXPECT_EQ(c.state.outRecord, "A1 %621.3");
  }
}

// The reason a component is a problem is the first one found: an analogy after another keeps it.
TEST(CheckAnalogy, KeepsTheReasonOfAnEarlierProblem) {
  CheckedState c;
  c.state.analogySubject = "999";
  c.state.problemFlag = true;
  c.state.problemReason = ProblemReason::kApostrophe;
  CheckAnalogy(c.state);
  EXPECT_TRUE(c.state.problemFlag);
  EXPECT_EQ(c.state.problemReason, ProblemReason::kApostrophe);
}

TEST(CheckAnalogy, WritesNothingAndKeepsTheProblemFlagWithoutAMatch) {
  for (std::string_view subject : {"621.3(075)", "", "-0", ".000.5", "561.1"}) {
    for (bool flag : {false, true}) {
      SCOPED_TRACE("subject \"" + std::string(subject) + "\", flag " + (flag ? "1" : "0"));
      CheckedState c;
      c.state.analogySubject = subject;
      c.state.problemFlag = flag;
      CheckAnalogy(c.state);
      EXPECT_EQ(c.Log(), "");
      EXPECT_EQ(c.state.problemFlag, flag);
      EXPECT_EQ(c.state.locationLabel, analogy_text::kLabel);
      EXPECT_EQ(c.state.analogySubject, subject);
    }
  }
}

}  // namespace
}  // namespace udcsplit
