// The preload list: the sanitizer runtimes of this process, the shim, then what was there.
#include "support/power_cut_run.h"

#include <link.h>

#include <cstdlib>
#include <vector>

namespace udcsplit::testing {
namespace {

// Compares the start of the file name, so a version or architecture after the prefix still
// matches. For a path without a slash, rfind gives npos, and npos + 1 is 0: the whole path is
// compared.
bool IsSanitizerRuntime(const std::string& path) {
  const std::string file = path.substr(path.rfind('/') + 1);
  for (const char* runtime : {"libasan.so", "libtsan.so", "libclang_rt.asan", "libclang_rt.tsan"}) {
    if (file.rfind(runtime, 0) == 0) return true;
  }
  return false;
}

// The callback returns 0 so that the walk goes on to the next loaded object. It captures nothing,
// as a C function pointer requires, and gets the vector through the void pointer.
std::vector<std::string> SanitizerRuntimes() {
  std::vector<std::string> runtimes;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name != nullptr && IsSanitizerRuntime(info->dlpi_name)) {
          static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &runtimes);
  return runtimes;
}

}  // namespace

Environment PowerCutEnvironment(const std::string& trace, int64_t after) {
  std::string preload;
  for (const std::string& runtime : SanitizerRuntimes()) preload += runtime + ":";
  preload += UDCSPLIT_POWER_CUT_SHIM;
  // A preload list already set is kept, after the shim.
  if (const char* before = std::getenv("LD_PRELOAD"); before != nullptr && *before != '\0') {
    preload += std::string(":") + before;
  }
  Environment environment{{"LD_PRELOAD", preload}, {kPowerCutTrace, trace}};
  // With `after` at 0 or below the variable is not added to the settings.
  if (after > 0) environment.emplace_back(kPowerCutAfter, std::to_string(after));
  return environment;
}

}  // namespace udcsplit::testing
