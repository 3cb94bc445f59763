// Replays the MARC fuzzing seeds and every input that once broke a check through the checks the
// MARC fuzzer makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "marc_check.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;

TEST(MarcFuzzInputs, EverySeedAndRegressionPassesTheChecks) {
  int replayed = 0;
  for (const char* folder : {"marc_corpus", "marc_regressions"}) {
    const fs::path path = fs::path(UDCSPLIT_FUZZ_INPUTS) / folder;
    if (!fs::exists(path)) continue;
    for (const auto& entry : fs::directory_iterator(path)) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(fuzzing::CheckMarcInput(udcsplit::testing::ReadFile(entry.path())), "");
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace udcsplit
