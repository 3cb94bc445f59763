// The texts of POSIX; see system_words.h.
#include "platform/system_words.h"

namespace udcsplit {

const char* OnThisSystem(const char* posix, const char* /*windows*/) { return posix; }

std::string CommandWord(const std::string& name) {
  constexpr const char* kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-/+:,@%=";
  if (!name.empty() && name.find_first_not_of(kPlain) == std::string::npos) return name;
  std::string quoted = "'";
  for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace udcsplit
