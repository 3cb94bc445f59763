// Number form: sign position, digits, one space.
#include "output/number_format.h"

#include <charconv>

namespace udcsplit {

int FormatNumberInto(char* out, int64_t value) {
  char* p = out;
  *p++ = value < 0 ? '-' : ' ';
  // The magnitude as unsigned, so that the most negative value has digits too.
  const uint64_t magnitude =
      value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  p = std::to_chars(p, out + kMaxNumberFormLength - 1, magnitude).ptr;
  *p++ = ' ';
  return static_cast<int>(p - out);
}

std::string FormatNumber(int64_t value) {
  char text[kMaxNumberFormLength];
  return std::string(text, static_cast<size_t>(FormatNumberInto(text, value)));
}

}  // namespace udcsplit
