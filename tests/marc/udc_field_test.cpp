// The rule by which a split of an 080 field may be written back: its parts may divide what the
// cataloguer wrote in $a and $x, never join two subfields.
#include "marc/udc_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace udcsplit {
namespace {

// "$" for the subfield delimiter.
std::string Subfields(std::string text) {
  for (char& c : text) {
    if (c == '$') c = marc::kSubfieldStart;
  }
  return text;
}

TEST(UdcField, APartMayDivideASubfieldButNeverJoinTwo) {
  struct Case {
    const char* subfields;
    std::vector<std::string> parts;
    bool refines;
  };
  const Case cases[] = {
      {"$a94$x(474)", {"94", "(474)"}, true},
      {"$a894.541$x-1", {"894.541-1"}, false},
      {"$a621.3(075)", {"621.3", "(075)"}, true},
      {"$a621.3$x(075)\"19\"", {"621.3", "(075)", "\"19\""}, true},
      {"$a621$x.3(075)", {"621.3", "(075)"}, false},
      {"$a739.1$x(480)$x'17'", {"739.1", "(480)", "'17'"}, true},
      {"$a739.1$x(480)$x'17'", {"739.1", "(480)'17'"}, false},
      {"$x(075)$a621.3", {"621.3", "(075)"}, true},
      {"$a621.3$x$x(075)", {"621.3", "(075)"}, true},
      {"$a621.3$2MRF$x(075)$bx", {"621.3", "(075)"}, true},
      {"$a$x621.3", {"621.3"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marc::PartsRefineSubfields(Subfields(c.subfields), c.parts), c.refines)
        << c.subfields << " in " << c.parts.size() << " parts";
  }
}

}  // namespace
}  // namespace udcsplit
