// Number form: sign position, digits, one space.
#include "output/number_format.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace udcsplit {

int FormatNumberInto(char* out, int64_t value) {
  // One digit, as the end-of-file value always has: no conversion needed.
  if (value > -10 && value < 10) {
    out[0] = value < 0 ? '-' : ' ';
    out[1] = static_cast<char>('0' + (value < 0 ? -value : value));
    out[2] = ' ';
    return 3;
  }
  char* p = out;
  *p++ = value < 0 ? '-' : ' ';
  // The magnitude as unsigned, so that the most negative value has digits too.
  const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value)
                                       : static_cast<uint64_t>(value);
  p = std::to_chars(p, out + kMaxNumberFormLength - 1, magnitude).ptr;
  *p++ = ' ';
  return static_cast<int>(p - out);
}

SlackView CounterForm::Of(int64_t value) {
  if (value_ >= 0 && value_ < std::numeric_limits<int64_t>::max() && value == value_ + 1) {
    int at = kEnd - 2;  // the last digit
    while (text_[at] == '9') text_[at--] = '0';
    if (at == begin_) {
      // All nines: one digit more, in front.
      text_[at] = '1';
      text_[--begin_] = ' ';
    } else {
      ++text_[at];
    }
  } else {
    char form[kMaxNumberFormLength];
    const int length = FormatNumberInto(form, value);
    begin_ = kEnd - length;
    std::memcpy(text_.data() + begin_, form, static_cast<size_t>(length));
  }
  value_ = value;
  return SlackView::Over(text_.data() + begin_, static_cast<size_t>(kEnd - begin_));
}

std::string FormatNumber(int64_t value) {
  char text[kMaxNumberFormLength];
  return std::string(text, static_cast<size_t>(FormatNumberInto(text, value)));
}

}  // namespace udcsplit
