// Bytes as lowercase hex pairs ("616263"), so that control bytes read plainly in test output.
#ifndef UDCSPLIT_TESTS_SUPPORT_HEX_H_
#define UDCSPLIT_TESTS_SUPPORT_HEX_H_

#include <string>
#include <string_view>

namespace udcsplit::testing {

inline std::string Hex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0xF];
  }
  return hex;
}

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_HEX_H_
