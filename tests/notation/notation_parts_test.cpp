// The parts of notations: a readable dump of each notation's parts against a table.
#include "notation/notation_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

class Dump : public PartSink {
 public:
  void Part(const NotationPart& part) override {
    constexpr std::string_view kNames[] = {"main", "place", "language", "ethnic", "form"};
    if (!text.empty()) text += " | ";
    text += std::string(kNames[static_cast<size_t>(part.kind)]) + " " + std::string(part.number);
    if (!part.rangeEnd.empty()) text += " to " + std::string(part.rangeEnd);
    if (!part.name.empty()) text += " named " + std::string(part.name);
  }
  std::string text;
};

TEST(NotationParts, EachNumberByWhatItIs) {
  const struct {
    std::string_view notation;
    std::string_view parts;
  } cases[] = {
      {"621.395", "main 621.395"},
      {"004.8:61", "main 004.8 | main 61"},
      {"622+669", "main 622 | main 669"},
      {"[007+004]:658", "main 007 | main 004 | main 658"},
      {"73/75", "main 73 to 75"},
      {"971.1/.2", "main 971.1 to 971.2"},
      {"629.734.1/.735.2", "main 629.734.1 to 629.735.2"},
      {"81'27/'28", "main 81'27 to 81'28"},
      {"622(410).333", "place 410 | main 622.333"},
      {"347.78(410)5", "place 410 | main 347.785"},
      {"(73)339.5", "place 73 | main 339.5"},
      {"=111(02.053.2)53", "language 111 | form 02.053.2 | main 53"},
      {"(44+460)", "place 44 | place 460"},
      {"(44/46)", "place 44 to 46"},
      {"(4-11)", "place 4-11"},
      {"(437.13 Jičín)", "place 437.13 named Jičín"},
      {"908(437.2)Jihlava", "place 437.2 | main 908"},
      {"94(=511.141)", "ethnic 511.141 | main 94"},
      {"53(035)=111=112.2=133.1",
       "form 035 | language 111 | language 112.2 | language 133.1 | main 53"},
      {"821.162.3-1-051", "main 821.162.3-1"},
      {"811.161.2’373.21", "main 811.161.2'373.21"},
      {"62.001.4", "main 62"},
      {"621.039", "main 621.039"},
      {"94(439)\"1945/1956\"", "place 439 | main 94"},
      {"821.133.1MOL", "main 821.133.1"},
      {"523.44*433", "main 523.44"},
      {"", ""},
      {"\"19\"", ""},
  };
  PartReader reader;
  for (const auto& c : cases) {
    Dump dump;
    reader.Read(c.notation, dump);
    EXPECT_EQ(dump.text, c.parts) << c.notation;
  }
}

}  // namespace
}  // namespace udcsplit
