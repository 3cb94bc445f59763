// Whether a file name ends in an extension, in any case: the extension of --report and --table
// chooses the form of the file.
#ifndef UDCSPLIT_REPORT_NAME_ENDING_H_
#define UDCSPLIT_REPORT_NAME_ENDING_H_

#include <string_view>

namespace udcsplit {

// True when `name` ends in `ending` (lower case, such as ".html") in any case, and holds more
// than the ending alone.
constexpr bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() <= ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  for (size_t k = 0; k < ending.size(); ++k) {
    const char c =
        name[k] >= 'A' && name[k] <= 'Z' ? static_cast<char>(name[k] - 'A' + 'a') : name[k];
    if (c != ending[k]) return false;
  }
  return true;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_NAME_ENDING_H_
