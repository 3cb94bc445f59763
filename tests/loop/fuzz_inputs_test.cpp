// Replays the fuzzing seeds and every input that once broke a check through the same checks
// the fuzzers make, so that a mended fault stays mended in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "input_check.h"
#include "marc_check.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;

// Every file of the folders under fuzz/ through `check`; returns how many there were.
int Replay(std::initializer_list<const char*> folders, std::string (*check)(std::string_view)) {
  int replayed = 0;
  for (const char* folder : folders) {
    const fs::path path = fs::path(UDCSPLIT_FUZZ_INPUTS) / folder;
    if (!fs::exists(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(check(udcsplit::testing::ReadFile(entry.path())), "");
      ++replayed;
    }
  }
  return replayed;
}

TEST(FuzzInputs, EverySeedAndRegressionPassesTheChecks) {
  EXPECT_GT(Replay({"corpus", "regressions"}, fuzzing::CheckInput), 0);
}

TEST(FuzzInputs, EveryMarcSeedAndRegressionPassesTheChecks) {
  EXPECT_GT(Replay({"marc_corpus", "marc_regressions"}, fuzzing::CheckMarcInput), 0);
}

}  // namespace
}  // namespace udcsplit
