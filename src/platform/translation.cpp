// Filling in the values of a translated text; see translation.h.
#include "platform/translation.h"

namespace udcsplit {

std::string TranslateWith(const char* english, std::initializer_list<std::string_view> values) {
  const std::string_view text = Translate(english);
  std::string said;
  size_t from = 0;
  for (const std::string_view value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string_view::npos) break;
    said.append(text.substr(from, at - from)).append(value);
    from = at + 2;
  }
  said.append(text.substr(from));
  return said;
}

}  // namespace udcsplit
