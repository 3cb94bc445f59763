// The one form in which the system writes numbers, on the console and in the log: a sign
// position (a space for zero and positive values, "-" for negative ones), the digits, then one
// space. So 12 is " 12 " and -1 is "-1 ".
#ifndef UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_
#define UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_

#include <cstdint>
#include <string>

namespace udcsplit {

// The longest number form: sign, 19 digits, space.
inline constexpr int kMaxNumberFormLength = 21;

// Writes the number form of `value` at `out`, which holds kMaxNumberFormLength bytes; returns
// the number of bytes written.
int FormatNumberInto(char* out, int64_t value);

std::string FormatNumber(int64_t value);

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_NUMBER_FORMAT_H_
