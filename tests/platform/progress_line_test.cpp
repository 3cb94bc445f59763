// The text of the progress line for the counts a run may have reached.
#include "platform/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

struct TextCase {
  ProgressCounts counts;
  std::string text;
};

TEST(ProgressText, SaysLinesShareSpeedAndTimeLeft) {
  const TextCase cases[] = {
      // A pipe: no share and no time left.
      {{1500000, 40000000, -1, 1.5}, "1500000 lines read, 1000000 lines/s"},
      // A quarter of the bytes in 2 s: 6 s to go.
      {{300000, 25000, 100000, 2.0},
       "300000 lines read, 25% of the input, 150000 lines/s, 0:06 left"},
      // Minutes and hours, with their leading zeros.
      {{10, 1, 100, 1.0}, "10 lines read, 1% of the input, 10 lines/s, 1:39 left"},
      {{10, 1, 4000, 1.0}, "10 lines read, 0% of the input, 10 lines/s, 1:06:39 left"},
      // Everything read, or more than the size said (the file grew): 100%, nothing left.
      {{7, 120, 100, 3.0}, "7 lines read, 100% of the input, 2 lines/s, 0:00 left"},
      // Nothing read yet: no time left can be estimated.
      {{0, 0, 100, 1.0}, "0 lines read, 0% of the input, 0 lines/s, 0:00 left"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProgressText(c.counts), c.text);
  }
}

}  // namespace
// In a terminal narrower than the line, a line that wraps leaves a stale row at every change:
// it is cut to leave the last column free, counting characters, never splitting one.
TEST(FitToColumns, LeavesTheLastColumnFreeAndKeepsCharactersWhole) {
  struct Case {
    std::string text;
    int columns;
    std::string fitted;
  };
  const Case cases[] = {
      {"1234 lines read", 0, "1234 lines read"},
      {"1234 lines read", 80, "1234 lines read"},
      {"1234 lines read", 16, "1234 lines read"},
      {"1234 lines read", 15, "1234 lines rea"},
      {"1234 lines read", 1, ""},
      {"1234 sor beolvasva, h\xC3\xA1tra", 23, "1234 sor beolvasva, h\xC3\xA1"},
      {"1234 sor beolvasva, h\xC3\xA1tra", 22, "1234 sor beolvasva, h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitToColumns(c.text, c.columns), c.fitted) << c.text << " in " << c.columns;
  }
}

}  // namespace udcsplit
