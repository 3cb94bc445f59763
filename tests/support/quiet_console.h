// A console with no keys and no signals, for runs that need no operator: every answer is an
// empty Enter, everything written is dropped, and every key poll finds nothing to do. Header
// only, so that the fuzzer and the benchmarks use it without the test libraries.
#ifndef UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_
#define UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_

#include <string>
#include <string_view>

#include "platform/console.h"

namespace udcsplit::testing {

class QuietConsole : public Console {
 public:
  void ClearScreen() override {}
  void Write(std::string_view) override {}
  void EndLine() override {}
  ReadOutcome ReadLine(std::string& line) override {
    line.clear();
    return ReadOutcome::kEnter;
  }
  void Flush() override {}
  void StartKeyPolls() override {}
  void StopKeyPolls() override {}
  bool TakeKey(std::string&) override { return false; }
  int PendingSignal() override { return 0; }
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_
