// Random notations over the characters that matter to the analysis: every line must end, and
// every record must carry its line's item id and prefix mark and stand in the log right after
// its writer's line, in the file that writer names.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/analyse_rest.h"
#include "base/run_error.h"
#include "support/analysis_cases.h"
#include "support/analysis_harness.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::kOk;
using udcsplit::testing::kProblem;
using udcsplit::testing::RandomNotation;
using udcsplit::testing::Written;

// The records that the log shows after each writer's line.
void RecordsInLog(const std::vector<std::string>& log, std::vector<std::string>& ok,
                  std::vector<std::string>& problems) {
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i] == kOk) ok.push_back(log[i + 1]);
    if (log[i] == kProblem) problems.push_back(log[i + 1]);
  }
}

TEST(RandomNotations, EveryLineEndsAndEveryRecordIsLoggedWhereItWent) {
  std::mt19937 random(20261221);
  AnalysisHarness harness;
  harness.config.prefixMark = "%";
  int64_t pollBudget = 0;
  for (int line = 0; line < 20000; ++line) {
    const std::string notation = RandomNotation(random);
    SCOPED_TRACE(notation);
    const std::string itemId = "ID" + std::to_string(line) + " ";
    // A key far beyond any honest scan of this line: reaching it means a loop.
    pollBudget = harness.console.polls() + 100000;
    harness.console.PressKeyAtPoll(pollBudget);
    harness.state.itemId = itemId;
    harness.state.rest = notation;
    ASSERT_NO_THROW(AnalyseRest(harness.state));
    const Written written = harness.Collect();

    ASSERT_FALSE(written.log.empty());
    EXPECT_EQ(written.log.back(), analysis_text::kLineEnd);
    std::vector<std::string> okInLog;
    std::vector<std::string> problemsInLog;
    RecordsInLog(written.log, okInLog, problemsInLog);
    EXPECT_EQ(okInLog, written.ok);
    EXPECT_EQ(problemsInLog, written.problems);
    for (const auto* records : {&written.ok, &written.problems}) {
      for (const std::string& record : *records) {
        EXPECT_EQ(record.substr(0, itemId.size() + 1), itemId + "%") << record;
      }
    }
  }
}

}  // namespace
}  // namespace udcsplit
