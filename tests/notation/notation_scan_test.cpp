// The scan of notations into elements: a dump of each notation's elements against a table, and
// the abbreviated ends of ranges written out.
#include "notation/notation_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace udcsplit {
namespace {

// "kind text" per element, the marks of the filing-order key as the kinds' names.
std::string DumpOf(std::string_view notation) {
  std::string dump;
  NotationScanner scanner(notation);
  Element element;
  while (scanner.Next(element)) {
    if (!dump.empty()) dump += ' ';
    dump += element.kind == ElementKind::kNumber
                ? std::string("#")
                : std::string(1, static_cast<char>('A' + static_cast<int>(element.kind)));
    dump += element.text;
    if (element.kind == ElementKind::kExtension) {
      dump += "<" + std::string(element.rangeStart) + (element.endSign ? "," : "") +
              (element.endSign ? std::string(1, element.endSign) : "") + ">";
    }
  }
  return dump;
}

TEST(NotationScan, Elements) {
  const struct {
    std::string_view notation;
    std::string_view elements;
  } cases[] = {
      {"621.395", "#621.395 C"},
      {"622+669", "#622 A #669 C"},
      {"523.41/.43", "#523.41 B43<523.41,.> C"},
      {"81'27/'28", "#81 R27 B28<81'27,'> C"},
      {"622(410).333", "#622 I410 C S.333 C"},
      {"[007+004]:658", "#007 F A #004 C D #658 C"},
      {"31[622+669]", "#31 F #622 A #669 C C"},
      {"(02.053.2)=111:53", "H02 Q053.2 C G111 D #53 C"},
      {"94(439)\"1945.05.08/1956\"", "#94 I439 C K1945.05.08 B1956<1945.05.08> C C"},
      {"62.001.4-057.2", "#62 N001.4 O057.2 C"},
      {"821.162.3-1", "#821.162.3 P1 C"},
      {"(437.13 Jičín)", "I437.13 MJičín C C"},
      {"523.44*433", "#523.44 L433 C"},
      {"„19”", "K19 C C"},
      {"621.3 ; ?", "#621.3 C"},
      {"(((", "I I I C C C C"},
      {"))", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DumpOf(c.notation), c.elements) << c.notation;
}

TEST(NotationScan, RangeEndPrefix) {
  const struct {
    std::string_view start;
    char sign;
    std::string_view end;
    std::string_view prefix;
  } cases[] = {
      {"523.41", '.', "43", "523"},
      {"629.734.1", '.', "735.2", "629"},
      {"81'27", '\'', "28", "81"},
      {"621-1", '-', "3", "621"},
      {"73", 0, "75", ""},
      {"9711", '.', "2", ""},
      {"629,734", '.', "735", "629"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RangeEndPrefix(c.start, c.sign, c.end), c.prefix) << c.start << "/" << c.end;
  }
}

}  // namespace
}  // namespace udcsplit
