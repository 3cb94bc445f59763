// libFuzzer target: arbitrary bytes as MARC input (ISO 2709 or MARCXML), through the line loop
// and the analysis, with the records written back and the table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "marc_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A few records show what many would, more quickly.
  if (size > 256 * 1024) return 0;
  const std::string failure = udcsplit::fuzzing::CheckMarcInput(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
