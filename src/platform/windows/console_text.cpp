// Writing to a console window; see console_text.h.
//
// A typed answer, a value from the command line and a translation are UTF-8, and shown in the
// code page they would come out as letters that were never typed (two box-drawing signs for an
// e with an acute). The dialog's own
// texts are ASCII but for the byte 0xF3 of "megszakit\xf3 szubrutin", which is no UTF-8: it stays
// that byte, as on Linux, and the code page shows it. A translation already in the code page is
// no UTF-8 either, and goes out as it stands.
#include "platform/windows/console_text.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
size_t SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || bytes.size() < length) return 0;
  return IsUtf8(bytes.substr(0, length)) ? length : 0;
}

bool WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), INT_MAX));
    if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteCharacters(HANDLE handle, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD written = 0;
    size_t part = std::min<size_t>(rest.size(), 16384);
    // A surrogate pair goes out whole.
    if (part < rest.size() && IS_HIGH_SURROGATE(rest[part - 1])) --part;
    const DWORD wanted = static_cast<DWORD>(part);
    if (!WriteConsoleW(handle, rest.data(), wanted, &written, nullptr) || written == 0) {
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteConsoleText(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t text = 0;
    while (text < bytes.size()) {
      const size_t length = SequenceLength(bytes.substr(text));
      if (length == 0) break;
      text += length;
    }
    if (text > 0) {
      if (!WriteCharacters(handle, bytes.substr(0, text))) return false;
      bytes.remove_prefix(text);
      continue;
    }
    size_t raw = 1;
    while (raw < bytes.size() && SequenceLength(bytes.substr(raw)) == 0) ++raw;
    if (!WriteBytes(handle, bytes.substr(0, raw))) return false;
    bytes.remove_prefix(raw);
  }
  return true;
}

}  // namespace udcsplit
