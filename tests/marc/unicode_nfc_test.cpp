// Unicode NFC of record text: the same notation from a MARC-8 record (letter, then combining
// mark) and from a UTF-8 one (precomposed) gives the same bytes, and the reading says when NFC
// changed a text.
#include "marc/unicode_nfc.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/charset.h"

namespace udcsplit {
namespace {

using Reading = marc::Charset::Reading;

TEST(UnicodeNfc, ComposesAndOrdersMarks) {
  struct Case {
    std::string text, nfc;
  };
  const Case cases[] = {
      {"621.3(075)", "621.3(075)"},
      {"Bronte\xcc\x88", "Bront\xc3\xab"},            // e + combining diaeresis
      {"Bront\xc3\xab", "Bront\xc3\xab"},             // already composed
      {"a\xcc\xa3\xcc\x81", "\xe1\xba\xa1\xcc\x81"},  // dot below, then acute: one composes
      {"a\xcc\x81\xcc\xa3", "\xe1\xba\xa1\xcc\x81"},  // the marks in the other order
      {"\xe2\x84\xab", "\xc3\x85"},                   // ANGSTROM SIGN is A WITH RING ABOVE
      {"\xef\xac\x81", "\xef\xac\x81"},               // a ligature stays: NFC is not NFKC
      {"\xe1\x84\x80\xe1\x85\xa1", "\xea\xb0\x80"},   // Hangul jamo compose
  };
  marc::NfcNormalizer nfc;
  std::string out;
  for (const Case& c : cases) {
    EXPECT_EQ(nfc.Normalize(c.text, out), c.text != c.nfc) << c.text;
    EXPECT_EQ(out, c.nfc) << c.text;
  }
}

TEST(UnicodeNfc, MarcEightAndUtf8RecordsGiveTheSameText) {
  struct Case {
    const char* set;
    std::string raw;
    std::string utf8;
    Reading reading;
  };
  const Case cases[] = {
      {"MARC-8",
       "821.111Bront\xe8"
       "e",
       "821.111Bront\xc3\xab", Reading::kNormalized},
      {"UTF-8", "821.111Bront\xc3\xab", "821.111Bront\xc3\xab", Reading::kExact},
      {"UTF-8", "821.111Bronte\xcc\x88", "821.111Bront\xc3\xab", Reading::kNormalized},
      {"MARC-8", "94(439)", "94(439)", Reading::kExact},
      {"cp1251", "929\xd7\xe5\xf0", "929\xd0\xa7\xd0\xb5\xd1\x80", Reading::kExact},
      {"UTF-8", "52\xff", "", Reading::kFailed},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<marc::Charset> set = marc::Charset::Open(c.set);
    ASSERT_NE(set, nullptr) << c.set;
    std::string out;
    EXPECT_EQ(set->ToNfcUtf8(c.raw, out), c.reading) << c.set << " " << c.raw;
    if (c.reading != Reading::kFailed) {
      EXPECT_EQ(out, c.utf8) << c.set << " " << c.raw;
    }
  }
}

}  // namespace
}  // namespace udcsplit
