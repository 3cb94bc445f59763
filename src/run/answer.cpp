// Answer items and the start-line number.
#include "run/answer.h"

#include <charconv>
#include <cmath>

namespace udcsplit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

}  // namespace

std::string TakeAnswer(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\n')) ++at;
  line.remove_prefix(at);
  if (!line.empty() && line[0] == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

double StartLineValue(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const size_t digitsStart = at;
  at = SkipDigits(text, at);
  size_t digitCount = at - digitsStart;
  if (at < text.size() && text[at] == '.') {
    const size_t fractionEnd = SkipDigits(text, at + 1);
    digitCount += fractionEnd - (at + 1);
    at = fractionEnd;
  }
  if (digitCount == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const size_t exponentEnd = SkipDigits(text, exponent);
    if (exponentEnd > exponent) at = exponentEnd;
  }
  // from_chars takes no leading "+".
  std::string_view number = text.substr(0, at);
  if (number[0] == '+') number.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for any line number to reach, or too small to differ from 0.
    const bool huge =
        number.find("e-") == std::string_view::npos && number.find("E-") == std::string_view::npos;
    value = huge ? (number[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0;
  }
  return value;
}

}  // namespace udcsplit
