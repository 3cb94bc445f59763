// The one form in which the system writes numbers, on the console and in the log: a sign
// position (a space for zero and positive values, "-" for negative ones), the digits, then one
// space. So 12 is " 12 " and -1 is "-1 ".
#ifndef UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_
#define UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/slack.h"

namespace udcsplit {

// The longest number form: sign, 19 digits, space.
inline constexpr int kMaxNumberFormLength = 21;

// Writes the number form of `value` at `out`, which holds kMaxNumberFormLength bytes; returns
// the number of bytes written.
int FormatNumberInto(char* out, int64_t value);

std::string FormatNumber(int64_t value);

// The number form of a counter that mostly goes up by one, as the line number does. The form is
// kept as text, so that the next value costs a carry through the last digits instead of a
// conversion; any other value is converted anew.
class CounterForm {
 public:
  // The number form of `value`; valid until the next call.
  SlackView Of(int64_t value);

 private:
  static constexpr int kEnd = kMaxNumberFormLength;  // one past the trailing space

  SlackBuffer text_{kMaxNumberFormLength};  // the form ends at kEnd
  int begin_ = kEnd;                        // where the sign position is
  int64_t value_ = -1;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_
