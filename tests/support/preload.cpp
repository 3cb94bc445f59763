// The preload list: the sanitizer runtimes of this process, the shim, then what was there.
#include "support/preload.h"

#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace udcsplit::testing {
namespace {

bool IsSanitizerRuntime(const std::string& path) {
  const std::string file = path.substr(path.rfind('/') + 1);
  for (const char* runtime : {"libasan.so", "libtsan.so", "libclang_rt.asan", "libclang_rt.tsan"}) {
    if (file.rfind(runtime, 0) == 0) return true;
  }
  return false;
}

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

std::string PreloadList(const std::string& shim) {
  std::string preload;
  for (const std::string& runtime : SanitizerRuntimes()) preload += runtime + ":";
  preload += shim;
  if (const char* before = std::getenv("LD_PRELOAD"); before != nullptr && *before != '\0') {
    preload += std::string(":") + before;
  }
  return preload;
}

}  // namespace udcsplit::testing
