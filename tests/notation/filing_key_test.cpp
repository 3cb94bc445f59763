// The filing-order key: the published filing order kept by a byte sort, for every pair; the
// keys of a few notations in full, to pin the alphabet; and notations that break the syntax
// filed next to their valid neighbours.
#include "notation/filing_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit {
namespace {

std::string KeyOf(std::string_view notation) {
  std::string key;
  FilingKey(notation, key);
  return key;
}

// The notations of tests/e2e/fixtures/filing_order.txt, in the order it gives them (the file
// names its sources).
std::vector<std::string> PublishedOrder() {
  std::ifstream in(std::string(UDCSPLIT_FIXTURES) + "/filing_order.txt", std::ios::binary);
  std::vector<std::string> notations;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') notations.push_back(line);
  }
  return notations;
}

bool Before(const std::string& a, const std::string& b) {
  const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return order < 0 || (order == 0 && a.size() < b.size());
}

TEST(FilingKey, EveryPairOfThePublishedOrderKeepsItsOrder) {
  const std::vector<std::string> notations = PublishedOrder();
  ASSERT_GE(notations.size(), 40u);
  std::vector<std::string> keys(notations.size());
  std::transform(notations.begin(), notations.end(), keys.begin(), KeyOf);
  for (size_t i = 0; i < keys.size(); ++i) {
    for (size_t j = i + 1; j < keys.size(); ++j) {
      EXPECT_TRUE(Before(keys[i], keys[j]))
          << notations[i] << " (" << keys[i] << ") must file before " << notations[j] << " ("
          << keys[j] << ")";
    }
  }
}

TEST(FilingKey, TheAlphabet) {
  const struct {
    std::string_view notation;
    std::string_view key;
  } cases[] = {
      {"621.395", "621395!C"},
      {"621+622", "621!A622!C"},
      {"523.41/.43", "52341!B47656!C"},
      {"73/75", "73!B24!C"},
      {"621.3(075)=111\"19\"", "6213!H075!C!G111!K19!C!C"},
      {"622(410).333", "622!I410!C!S333!C"},
      {"[007+004]:658", "007!F!A004!C!D658!C"},
      {"(437.13 Jičín)", "!I43713!MJICIN!C!C"},
      {"821.133.1MOL", "8211331!MMOL!C"},
      {"62.001.4", "62!N0014!C"},
      {"811.161.2'373.21", "8111612!R37321!C"},
      {"94(=511.141)", "94!J511141!C!C"},
      {"523.44*433", "52344!L433!C"},
      {"821.162.3-1-051", "8211623!P1!O051!C"},
      {"(Москва)", "!I!M~D0~9C~D0~BE~D1~81~D0~BA~D0~B2~D0~B0!C!C"},
      {"", ""},
      {" \t ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyOf(c.notation), c.key) << c.notation;
}

TEST(FilingKey, IsTextSafe) {
  const std::string_view notations[] = {"621\"19\"", "(437.13 Jičín)", "a,b\tc\\d\"e\x01\xFF",
                                        "821.111 O'Brien, \"Flann\"", "(=511.141)"};
  for (const std::string_view notation : notations) {
    for (const char c : KeyOf(notation)) {
      EXPECT_TRUE(c > ' ' && c < '\x7F' && c != '"' && c != ',' && c != '\\') << notation;
    }
  }
}

// A notation that breaks the syntax gets the key of what it was meant to be, or files next to it.
TEST(FilingKey, MalformedNotationsFileBesideTheirValidNeighbours) {
  const struct {
    std::string_view written;
    std::string_view meant;
  } same[] = {
      {"621.3 (075)", "621.3(075)"},
      {"621.3\xC2\xA0(075)", "621.3(075)"},
      {"622.341.1 \xE2\x80\x9C"
       "18\xE2\x80\x9D",
       "622.341.1\"18\""},
      {"94(439)\xE2\x80\x9E"
       "1945/1956\xE2\x80\x9D",
       "94(439)\"1945/1956\""},
      {"811.161.2\xE2\x80\x99"
       "373",
       "811.161.2'373"},
      {"004.8\xE2\x80\x93"
       "028.22",
       "004.8-028.22"},
      {"629,734/,735", "629.734/.735"},
      {"621.3(075", "621.3(075)"},
      {"621.3)(075)", "621.3(075)"},
      {"821.133.1mol", "821.133.1MOL"},
      {"621.3;", "621.3"},
      {"(437.13 Jicin)", "(437.13 Jičín)"},
  };
  for (const auto& c : same) EXPECT_EQ(KeyOf(c.written), KeyOf(c.meant)) << c.written;

  // Neighbours: `notation` files neither before `before` nor after `next`.
  const struct {
    std::string_view before, notation, next;
  } between[] = {
      {"621.3", "621.3??", "621.3:004"},
      {"621.3(075)", "621.3(075.", "621.3(076)"},
      {"621", "621.3((((", "621.4"},
      {"94(439)", "94(439)\"19", "94(439)\"2\""},
      {"62", "62]]]", "621"},
  };
  for (const auto& c : between) {
    EXPECT_FALSE(Before(KeyOf(c.notation), KeyOf(c.before))) << c.notation;
    EXPECT_FALSE(Before(KeyOf(c.next), KeyOf(c.notation))) << c.notation;
  }
}

// Bytes of any kind, cut anywhere, give a key without a crash, and a key of the same notation
// is the same whatever the string held before.
TEST(FilingKey, AnyBytesAndAReusedString) {
  const std::string notation = "316.346.32-053.6:811.511.141'36(430+436)(=945.11)\"1945/1956\"";
  std::string key = "left over from before, and long enough to be kept";
  for (size_t length = 0; length <= notation.size(); ++length) {
    FilingKey(std::string_view(notation).substr(0, length), key);
    EXPECT_EQ(key, KeyOf(notation.substr(0, length)));
  }
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  FilingKey(bytes, key);
  FilingKey(std::string(300, '('), key);
  FilingKey(std::string(300, '"'), key);
  FilingKey("\xE2\x80", key);
}

}  // namespace
}  // namespace udcsplit
