// The four summary lines a run ends with, spelled out byte for byte, for the tests of the
// dialog and of batch mode.
#ifndef UDCSPLIT_TESTS_SUPPORT_SUMMARY_H_
#define UDCSPLIT_TESTS_SUPPORT_SUMMARY_H_

#include <string>

namespace udcsplit::testing {

inline std::string SummaryLines(const std::string& ok, const std::string& problems,
                                const std::string& log) {
  return "A program sikeresen lefutott.\n"
         "Feldolgozott tetelek allomanya: " +
         ok +
         "\n"
         "A problematikus tetelek allomanya: " +
         problems +
         "\n"
         "A naplofajl: " +
         log + "\n";
}

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_SUMMARY_H_
