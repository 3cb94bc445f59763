// Unbuffered whole writes to the standard handles.
#include "platform/standard_streams.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace udcsplit {
namespace {

bool WriteAll(DWORD which, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(text.size(), INT_MAX));
    if (!WriteFile(handle, text.data(), wanted, &written, nullptr) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteToStandardOutput(std::string_view text) { return WriteAll(STD_OUTPUT_HANDLE, text); }

bool WriteToStandardError(std::string_view text) { return WriteAll(STD_ERROR_HANDLE, text); }

}  // namespace udcsplit
