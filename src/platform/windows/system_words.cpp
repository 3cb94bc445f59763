// The texts of Windows; see system_words.h.
#include "platform/system_words.h"

namespace udcsplit {

const char* OnThisSystem(const char* /*posix*/, const char* windows) { return windows; }

// cmd.exe and PowerShell both take a name with blanks in double quotes, which no file name holds.
std::string CommandWord(const std::string& name) {
  constexpr const char* kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-\\/:,@=+";
  if (!name.empty() && name.find_first_not_of(kPlain) == std::string::npos) return name;
  return "\"" + name + "\"";
}

}  // namespace udcsplit
