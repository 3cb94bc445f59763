// Telling the input's format by its first bytes.
#include "input/input_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/marc_run.h"

namespace udcsplit {
namespace {

// `ascii` in UTF-16 (or UTF-32 when `width` is 4) after `mark`.
std::string Wide(const std::string& mark, std::string_view ascii, bool bigEndian,
                 size_t width = 2) {
  std::string bytes = mark;
  for (const char c : ascii) {
    if (bigEndian) bytes.append(width - 1, '\0');
    bytes += c;
    if (!bigEndian) bytes.append(width - 1, '\0');
  }
  return bytes;
}

struct DetectCase {
  std::string name;
  std::string head;
  InputFormat format;
};

TEST(DetectFormat, TellsMarcFromTextByItsFirstBytes) {
  const std::string leader = testing::IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const DetectCase cases[] = {
      {"a record", leader, InputFormat::kIso2709},
      {"a leader cut before its directory ends", leader.substr(0, 30), InputFormat::kIso2709},
      {"an XML declaration", "<?xml version=\"1.0\"?><collection>", InputFormat::kMarcXml},
      {"a record element", "\n  <marc:record>", InputFormat::kMarcXml},
      {"a byte-order mark before the markup", "\xEF\xBB\xBF<?xml version=\"1.0\"?>",
       InputFormat::kMarcXml},
      {"a text line", "000001 621.3(075)\r\n", InputFormat::kText},
      {"digits that are no leader", "00000123456789012345678901234567890\r\n", InputFormat::kText},
      {"markup without a record", "<html><body>", InputFormat::kText},
      {"nothing", "", InputFormat::kText},
      {"MARCXML in UTF-16 LE with its mark", Wide("\xFF\xFE", "<?xml version=\"1.0\"?>", false),
       InputFormat::kMarcXml},
      {"MARCXML in UTF-16 BE without a mark", Wide("", "<collection><record>", true),
       InputFormat::kMarcXml},
      {"MARCXML in UTF-32 LE with its mark",
       Wide(std::string("\xFF\xFE\0\0", 4), "<?xml version=\"1.0\"?>", false, 4),
       InputFormat::kMarcXml},
      {"text in UTF-16 LE with its mark", Wide("\xFF\xFE", "000001 621.3\r\n", false),
       InputFormat::kText},
      {"text after a UTF-8 mark",
       "\xEF\xBB\xBF"
       "000001 621.3\r\n",
       InputFormat::kText},
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(DetectFormat(c.head), c.format) << c.name;
  }
}

}  // namespace
}  // namespace udcsplit
