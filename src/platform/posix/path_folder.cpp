// The folder of a name on POSIX, where '/' alone separates.
#include "platform/path_folder.h"

#include <string>
#include <string_view>

namespace udcsplit {

std::string FolderOf(std::string_view name) {
  size_t end = name.rfind('/');
  if (end == std::string_view::npos) return ".";
  while (end > 0 && name[end - 1] == '/') --end;
  return end == 0 ? std::string("/") : std::string(name.substr(0, end));
}

}  // namespace udcsplit
