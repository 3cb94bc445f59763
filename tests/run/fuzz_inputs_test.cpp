// Replays the fuzzing seeds and every input that once broke a check through the same checks
// the fuzzer makes, so that a mended fault stays mended in every build.
#include <gtest/gtest.h>

#include <filesystem>

#include "input_check.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;

TEST(FuzzInputs, EverySeedAndRegressionPassesTheChecks) {
  int replayed = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path path = fs::path(UDCSPLIT_FUZZ_INPUTS) / folder;
    if (!fs::exists(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(fuzzing::CheckInput(udcsplit::testing::ReadFile(entry.path())), "");
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace udcsplit
