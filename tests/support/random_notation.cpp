// Random notations.
#include "support/random_notation.h"

namespace udcsplit::testing {

// Draws a length, then that many independent characters, all from the caller's generator, whose
// state alone decides the result.
std::string RandomNotation(std::mt19937& random) {
  // Repeating the digits weights the uniform pick: 40 of the 62 characters are digits.
  static const std::string kAlphabet =
      "0123456789012345678901234567890123456789.-'/()=\":+[]_ AaZz\xe1\xf6\x93\xff";
  std::uniform_int_distribution<size_t> length(0, 40);
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::string notation;
  for (size_t n = length(random); n > 0; --n) notation.push_back(kAlphabet[pick(random)]);
  return notation;
}

}  // namespace udcsplit::testing
