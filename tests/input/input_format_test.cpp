// Telling the input's format by its first bytes.
#include "input/input_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"a leader with blanks for the counts of indicators and subfield codes",
       leader.substr(0, 10) + "  " + leader.substr(12), InputFormat::kIso2709},
      {"a line end before the first record", "\r\n" + leader, InputFormat::kIso2709},
      {"NULs and blanks before the first record", std::string("\0\0 \n", 4) + leader,
       InputFormat::kIso2709},
      {"a text line shorter than a leader after a blank line", "\n00001 51\n", InputFormat::kText},
      {"a first record whose directory's end is damaged, before a whole record",
       leader.substr(0, 48) + "?" + leader.substr(49) + leader, InputFormat::kIso2709},
      {"a record whose directory's end is damaged, alone",
       leader.substr(0, 48) + "?" + leader.substr(49), InputFormat::kText},
      {"text after a UTF-8 mark",
       "\xEF\xBB\xBF"
       "000001 621.3\r\n",
       InputFormat::kText},
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(DetectFormat(c.head), c.format) << c.name;
  }
}

// The first record of a real file, as exports damage or pad it: read by its content as it is
// read when its format is forced, never as text lines of its leader and directory bytes.
TEST(DetectFormat, APaddedOrOddLeaderIsReadAsTheForcedFormatReadsIt) {
  const std::string file = testing::SharedMarcFile("marc4j--pride-and-prejudice-fixed.mrc");
  if (file.empty()) GTEST_SKIP() << "the shared MARC files are missing";
  // The first of its records with an 080 field.
  const std::string record = file.substr(14860, 482);
  ASSERT_EQ(record.substr(0, 5), "00482");
  ASSERT_EQ(record.back(), '\x1d');
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"blanks at bytes 10 and 11", record.substr(0, 10) + "  " + record.substr(12)},
      {"a line end first", "\n" + record},
      {"CR LF first", "\r\n" + record},
      {"a blank first", " " + record},
      {"a NUL first", std::string(1, '\0') + record},
  };
  testing::MarcRunSettings forced;
  forced.inputFormat = InputFormat::kIso2709;
  if (testing::RunMarc(record, forced).error != 0) {
    GTEST_SKIP() << "this build cannot read MARC records (yaz cannot be opened)";
  }
  for (const auto& c : cases) {
    const testing::MarcRunResult detected = testing::RunMarc(c.input);
    const testing::MarcRunResult iso = testing::RunMarc(c.input, forced);
    EXPECT_TRUE(detected.marcInput) << c.name;
    EXPECT_EQ(detected.skipped, 0) << c.name;
    EXPECT_EQ(
        testing::LoggedLines(detected.log),
        (std::vector<std::string>{"01ocm40620222 821.111-3", "01ocm40620222 821.111-3AUSj7pri"}))
        << c.name;
    EXPECT_EQ(detected.log, iso.log) << c.name;
    EXPECT_EQ(detected.ok, iso.ok) << c.name;
  }
}

}  // namespace
}  // namespace udcsplit
