// Telling the input's format by its first bytes.
#include "input/input_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/marc_run.h"

namespace udcsplit {
namespace {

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
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(DetectFormat(c.head), c.format) << c.name;
  }
}

}  // namespace
}  // namespace udcsplit
