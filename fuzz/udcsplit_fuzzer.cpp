// libFuzzer target: arbitrary bytes as one input file, through the line loop and the analysis.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "input_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Longer inputs only repeat what shorter ones reach, more slowly.
  if (size > 256 * 1024) return 0;
  const std::string failure =
      udcsplit::fuzzing::CheckInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
