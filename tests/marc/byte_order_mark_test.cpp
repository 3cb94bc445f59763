// The marks and forms that detection goes by: each mark, XML in UTF-16 and UTF-32 without one,
// and the MARCXML heads that are told from text whatever their form.
#include "marc/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

using marc::UnicodeForm;

// `ascii` in UTF-16 LE (or BE), without a mark.
std::string Wide(std::string_view ascii, bool bigEndian) {
  // The high byte of each unit is written as zero, which holds for ASCII only: '<' (3C) becomes 3C
  // 00 in little-endian order and 00 3C in big-endian.
  std::string out;
  for (const char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

TEST(ByteOrderMark, FormsByTheirFirstBytes) {
  struct Case {
    std::string head;
    UnicodeForm mark;  // FindByteOrderMark
    size_t length;
    UnicodeForm xml;  // XmlUnicodeForm
  };
  // Heads that hold NULs are built with an explicit length, since a plain literal would end at the
  // first NUL. FF FE 00 00 also begins with the UTF-16LE mark FF FE, so the row with length 4
  // fails if the shorter mark is tried first. A lone FF and an empty head must give no form.
  const Case cases[] = {
      {"\xEF\xBB\xBF<?xml", UnicodeForm::kUtf8, 3, UnicodeForm::kUtf8},
      {std::string("\xFF\xFE<\0", 4), UnicodeForm::kUtf16Le, 2, UnicodeForm::kUtf16Le},
      {std::string("\xFE\xFF\0<", 4), UnicodeForm::kUtf16Be, 2, UnicodeForm::kUtf16Be},
      {std::string("\xFF\xFE\0\0<\0\0\0", 8), UnicodeForm::kUtf32Le, 4, UnicodeForm::kUtf32Le},
      {std::string("\0\0\xFE\xFF\0\0\0<", 8), UnicodeForm::kUtf32Be, 4, UnicodeForm::kUtf32Be},
      {Wide("<?xml", false), UnicodeForm::kUnknown, 0, UnicodeForm::kUtf16Le},
      {Wide("<?xml", true), UnicodeForm::kUnknown, 0, UnicodeForm::kUtf16Be},
      {std::string("<\0\0\0", 4), UnicodeForm::kUnknown, 0, UnicodeForm::kUtf32Le},
      {"<?xml version", UnicodeForm::kUnknown, 0, UnicodeForm::kUnknown},
      {"000001 621.3", UnicodeForm::kUnknown, 0, UnicodeForm::kUnknown},
      {"\xFF", UnicodeForm::kUnknown, 0, UnicodeForm::kUnknown},
      {"", UnicodeForm::kUnknown, 0, UnicodeForm::kUnknown},
  };
  for (const Case& c : cases) {
    const marc::ByteOrderMark mark = marc::FindByteOrderMark(c.head);
    EXPECT_EQ(mark.form, c.mark) << c.head;
    EXPECT_EQ(mark.length, c.length) << c.head;
    EXPECT_EQ(marc::XmlUnicodeForm(c.head), c.xml) << c.head;
  }
}

TEST(ByteOrderMark, WideMarcXmlIsToldFromWideText) {
  struct Case {
    std::string head;
    bool marcXml;
  };
  const std::string le = "\xFF\xFE", be = "\xFE\xFF";
  // The head of 11 bytes holds the five whole units of "<?xml" and then only the zero byte of the
  // space, so an odd length must not prevent detection.
  const Case cases[] = {
      {le + Wide("<?xml version=\"1.0\" encoding=\"UTF-16\"?><collection>", false), true},
      {be + Wide("\r\n<collection><record><leader>", true), true},
      {Wide("<?xml version=\"1.0\"?>", false), true},
      {Wide("<?xml version=\"1.0\"?>", true).substr(0, 11), true},  // a unit cut short
      {le + Wide("000001 621.3(075)\r\n", false), false},
      {be + Wide("<html><body>", true), false},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", false},  // UTF-8: read as it is
      {"<?xml version=\"1.0\"?>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(marc::IsWideMarcXml(c.head), c.marcXml) << c.head;
}

TEST(ByteOrderMark, NarrowedHeadsAndNames) {
  // Six bytes narrow to "<a>", the unit 01 00 lies outside ASCII and becomes the byte 80, and the
  // last 00 is half a unit and is dropped.
  EXPECT_EQ(
      marc::NarrowedHead(Wide("<a>", true) + std::string("\x01\x00\x00", 3), UnicodeForm::kUtf16Be),
      "<a>\x80");
  EXPECT_EQ(marc::NarrowedHead("\xc3\xa1", UnicodeForm::kUtf8), "\xc3\xa1");
  EXPECT_EQ(marc::UnicodeFormName(UnicodeForm::kUtf16Le), "UTF-16LE");
  // Leading spaces and line ends are passed over before the markup, but a tag further on, after
  // other text, does not count.
  EXPECT_TRUE(marc::BeginsWithMarcXmlMarkup(" \r\n<?xml version=\"1.0\"?>"));
  EXPECT_TRUE(marc::BeginsWithMarcXmlMarkup("<marc:record>"));
  EXPECT_FALSE(marc::BeginsWithMarcXmlMarkup("000001 <record>"));
}

}  // namespace
}  // namespace udcsplit
