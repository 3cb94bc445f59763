// The folder of a name on Windows, where '/' and '\' both separate and a drive may lead.
#include "platform/path_folder.h"

#include <string>
#include <string_view>

namespace udcsplit {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The length of a leading drive ("C:"), or 0.
size_t DriveLength(std::string_view name) {
  const bool letter = name.size() >= 2 &&
                      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter && name[1] == ':' ? 2 : 0;
}

}  // namespace

std::string FolderOf(std::string_view name) {
  const size_t drive = DriveLength(name);
  size_t end = name.find_last_of("/\\");
  if (end == std::string_view::npos || end < drive) {
    return drive > 0 ? std::string(name.substr(0, drive)) : std::string(".");
  }
  while (end > drive && IsSeparator(name[end - 1])) --end;
  // A file in the root keeps the root's separator: "C:" alone would be the drive's current
  // folder.
  return end == drive ? std::string(name.substr(0, drive + 1)) : std::string(name.substr(0, end));
}

}  // namespace udcsplit
