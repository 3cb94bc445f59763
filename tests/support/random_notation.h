// Random notations over the characters that matter to the analysis, for the property tests.
#ifndef UDCSPLIT_TESTS_SUPPORT_RANDOM_NOTATION_H_
#define UDCSPLIT_TESTS_SUPPORT_RANDOM_NOTATION_H_

#include <random>
#include <string>

namespace udcsplit::testing {

// Up to 40 characters: digits most often, then the signs of the auxiliaries, separators, letters
// and bytes above 127.
std::string RandomNotation(std::mt19937& random);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_RANDOM_NOTATION_H_
