// Tests of the working texts: every way of cutting and joining keeps the bytes a plain string
// would hold.
#include "base/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "base/text_rules.h"

namespace udcsplit {
namespace {

std::string RandomBytes(std::mt19937& random, size_t length) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

// Random edits of one Text, checked after each against the same edits of a std::string. Lengths
// reach past the first capacities, so that growing keeps the bytes too, and a text is assigned
// from a piece of itself, as cutting a working field down does. Pieces of another Text, shorter
// and longer than the slack, are copied with the slack after them: what they carry past their
// end must never show.
TEST(Text, HoldsWhatAStringHoldsAfterAnyEdits) {
  std::mt19937 random(4099u);
  std::uniform_int_distribution<int> operation(0, 9);
  std::uniform_int_distribution<size_t> length(0, 90);
  Text text;
  std::string expected;
  const std::string otherBytes = RandomBytes(random, 70);
  Text other = std::string_view(otherBytes);
  for (int i = 0; i < 20000; ++i) {
    switch (operation(random)) {
      case 0: {
        const std::string bytes = RandomBytes(random, length(random));
        text = bytes;
        expected = bytes;
        break;
      }
      case 1: {
        const std::string bytes = RandomBytes(random, length(random) % 8);
        const Text piece = std::string_view(bytes);
        text.Append(piece);
        expected += bytes;
        break;
      }
      case 2: {
        const size_t count = length(random) % 12;
        text.DropFront(count);
        expected.erase(0, std::min(count, expected.size()));
        break;
      }
      case 3: {
        const std::string bytes = RandomBytes(random, length(random) % 20);
        Prepend(text, bytes);
        expected.insert(0, bytes);
        break;
      }
      case 4: {
        // A piece of the text itself.
        const size_t from = expected.empty() ? 0 : length(random) % expected.size();
        const size_t count = length(random);
        text.assign(text.view().substr(from, count));
        expected = expected.substr(from, count);
        break;
      }
      case 5:
        if (!expected.empty()) {
          text.pop_back();
          expected.pop_back();
        }
        break;
      case 6: {
        const std::string a = RandomBytes(random, length(random) % 30);
        const std::string b = RandomBytes(random, length(random) % 30);
        Join(text, a, b, expected);
        expected = a + b + expected;
        break;
      }
      case 7: {
        const Text copy = text;
        text.clear();
        ASSERT_TRUE(text.empty());
        text = copy;
        break;
      }
      case 8: {
        const auto a = static_cast<int64_t>(length(random) % 72);
        const auto b = static_cast<int64_t>(length(random) % 72);
        const auto c = static_cast<int64_t>(length(random) % 72);
        Join(text, Left(other, a), DropLeft(other, b), Right(other, c));
        expected = otherBytes.substr(0, static_cast<size_t>(a)) +
                   otherBytes.substr(std::min(static_cast<size_t>(b), otherBytes.size())) +
                   otherBytes.substr(otherBytes.size() -
                                     std::min(static_cast<size_t>(c), otherBytes.size()));
        break;
      }
      case 9: {
        const auto count = static_cast<int64_t>(length(random) % 72);
        Assign(text, Right(other, count));
        expected = otherBytes.substr(otherBytes.size() -
                                     std::min(static_cast<size_t>(count), otherBytes.size()));
        break;
      }
    }
    ASSERT_EQ(text.view(), expected) << "after operation " << i;
    if (expected.size() > 2000) {
      text.clear();
      expected.clear();
    }
  }
}

}  // namespace
}  // namespace udcsplit
