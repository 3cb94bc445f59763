// A console driven by a script: answers to read, and the poll at which a key is pressed.
#ifndef UDCSPLIT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_
#define UDCSPLIT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_

#include <cstdint>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"

namespace udcsplit::testing {

class ScriptedConsole : public Console {
 public:
  // Answers are given back in order; when they run out, every read is Enter on an empty line.
  // Each answer is written to the transcript followed by "\n", as a piped run shows it.
  explicit ScriptedConsole(std::deque<std::string> answers = {});

  // The key poll numbered `poll` (counting from 1, every TakeKey call counts) finds a key.
  void PressKeyAtPoll(int64_t poll);
  // The next read of an answer gets Ctrl-C.
  void InterruptNextRead() { interruptNextRead_ = true; }

  void ClearScreen() override {}
  void Write(std::string_view bytes) override { transcript_.append(bytes); }
  void EndLine() override { transcript_.push_back('\n'); }
  ReadOutcome ReadLine(std::string& line) override;
  void Flush() override {}
  void StartKeyPolls() override {}
  void StopKeyPolls() override {}
  bool TakeKey(std::string& key) override;
  int PendingSignal() override { return 0; }

  const std::string& transcript() const { return transcript_; }
  int64_t polls() const { return polls_; }

 private:
  std::deque<std::string> answers_;
  std::string transcript_;
  int64_t keyAtPoll_ = 0;
  int64_t polls_ = 0;
  bool interruptNextRead_ = false;
};

// Always the same date and time; the milliseconds go on by `step` at every look (a second
// unless told), so that the journal of a run in a test makes a note whenever the files were
// handed bytes since the last, or (with a step of 0) never after its first.
class FixedClock : public Clock {
 public:
  explicit FixedClock(int64_t step = 1000) : step_(step) {}
  Reading Now() override { return {"03-15-1995", "14:05:09"}; }
  int64_t Milliseconds() override { return milliseconds_ += step_; }

 private:
  int64_t step_;
  int64_t milliseconds_ = 0;
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_SCRIPTED_CONSOLE_H_
