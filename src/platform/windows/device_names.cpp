// The names Windows keeps for devices; see device_names.h.
#include "platform/device_names.h"

#include <array>
#include <string_view>

namespace udcsplit {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// The device a file name stands for: its last part, up to its first dot or colon (an extension
// or a stream does not make a device a file), without the blanks before them; "" for none.
std::string_view DeviceWord(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);  // "C:aux"
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// COM and LPT with a digit 1 to 9 or a superscript 1, 2 or 3, which Windows counts as digits.
bool IsPortWord(std::string_view word) {
  if (word.size() < 4 ||
      !(SameLetters(word.substr(0, 3), "COM") || SameLetters(word.substr(0, 3), "LPT"))) {
    return false;
  }
  const std::string_view number = word.substr(3);
  if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

bool NamesDevice(std::string_view name) {
  const std::string_view word = DeviceWord(name);
  if (IsPortWord(word)) return true;
  constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "AUX", "CONIN$", "CONOUT$"};
  for (const std::string_view device : kDevices) {
    if (SameLetters(word, device)) return true;
  }
  // NUL alone is the null device, which a run may write as /dev/null; with an extension it
  // is a name that looks like a file and is none.
  if (!SameLetters(word, "NUL")) return false;
  std::string_view last = name.substr(name.find_last_of("/\\") + 1);
  while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.remove_suffix(1);
  if (last.size() >= 2 && last[1] == ':') last.remove_prefix(2);
  return !SameLetters(last, "NUL");
}

}  // namespace udcsplit
