// A console with no operator: every answer is an empty Enter, everything written is dropped, and
// no key or signal ever reaches its polls. The analysis threads of a run on several cores run on
// one, so that the polls inside their scans never fire there; the tests, the fuzzer and the
// benchmarks use it for runs that need no operator.
#ifndef UDCSPLIT_PLATFORM_QUIET_CONSOLE_H_
#define UDCSPLIT_PLATFORM_QUIET_CONSOLE_H_

#include <string>
#include <string_view>

#include "platform/console.h"

namespace udcsplit {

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
  bool TakeKey(std::string& key) override {
    key.clear();
    return false;
  }
  int PendingSignal() override { return 0; }
  bool SeesKeys() const override { return false; }
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_QUIET_CONSOLE_H_
