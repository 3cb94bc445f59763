// The table of input that comes from old systems (odd line ends, NUL and high bytes, Ctrl-Z,
// lines at and past the longest text, lines of nothing but separators, the longest notation of
// each kind) with how each run ends, for the tests in memory and those of udcsplit.exe.
#ifndef UDCSPLIT_TESTS_SUPPORT_BAD_INPUTS_H_
#define UDCSPLIT_TESTS_SUPPORT_BAD_INPUTS_H_

#include <string>
#include <vector>

namespace udcsplit::testing {

struct BadInputCase {
  std::string what;
  std::string input;
  int status;
  std::string errorReport;  // the error report's three lines, or empty
  std::vector<std::string> ok;
  std::vector<std::string> problems;
};

std::vector<BadInputCase> BadInputCases();

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_BAD_INPUTS_H_
