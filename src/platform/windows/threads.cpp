// Helper threads and the cores the process may use, on Windows.
#include "platform/threads.h"

#include <windows.h>

#include <bit>

namespace udcsplit {

// Console control events arrive on a thread of the system's own, never on a helper thread:
// there is nothing to block.
std::thread StartHelperThread(std::function<void()> body) { return std::thread(std::move(body)); }

int UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return std::popcount(static_cast<unsigned long long>(process));
  }
  const unsigned known = std::thread::hardware_concurrency();
  return known > 0 ? static_cast<int>(known) : 1;
}

}  // namespace udcsplit
