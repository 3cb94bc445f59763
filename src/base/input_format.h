// The formats an input can be read in, and the one table of the words that name them on the
// command line.
#ifndef UDCSPLIT_BASE_INPUT_FORMAT_H_
#define UDCSPLIT_BASE_INPUT_FORMAT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace udcsplit {

// kDetect: told by the input's first bytes, never by its name.
enum class InputFormat : uint8_t { kDetect, kText, kIso2709, kMarcXml };

struct InputFormatWord {
  InputFormat format;
  std::string_view word;
};

inline constexpr std::array<InputFormatWord, 3> kInputFormatWords = {{
    {InputFormat::kText, "text"},
    {InputFormat::kIso2709, "iso2709"},
    {InputFormat::kMarcXml, "marcxml"},
}};

// The format that `word` names; none for a word of no format.
constexpr std::optional<InputFormat> InputFormatNamed(std::string_view word) {
  for (const InputFormatWord& row : kInputFormatWords) {
    if (row.word == word) return row.format;
  }
  return std::nullopt;
}

// The word of `format`; empty for kDetect, which no word names.
constexpr std::string_view InputFormatWordOf(InputFormat format) {
  for (const InputFormatWord& row : kInputFormatWords) {
    if (row.format == format) return row.word;
  }
  return {};
}

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_INPUT_FORMAT_H_
