// A console that answers from a script and presses a key at a chosen poll.
#include "support/scripted_console.h"

namespace udcsplit::testing {

ScriptedConsole::ScriptedConsole(std::deque<std::string> answers) : answers_(std::move(answers)) {}

void ScriptedConsole::PressKeyAtPoll(int64_t poll) {
  keyAtPoll_ = poll;
  // Every poll then takes the slow path, so that the polls can be counted.
  attention_.store(true);
}

ReadOutcome ScriptedConsole::ReadLine(std::string& line) {
  if (interruptNextRead_) {
    interruptNextRead_ = false;
    return ReadOutcome::kInterrupt;
  }
  line.clear();
  if (!answers_.empty()) {
    line = std::move(answers_.front());
    answers_.pop_front();
  }
  transcript_.append(line);
  transcript_.push_back('\n');
  return ReadOutcome::kEnter;
}

bool ScriptedConsole::TakeKey(std::string& key) {
  ++polls_;
  if (polls_ != keyAtPoll_) return false;
  key = "x";
  return true;
}

}  // namespace udcsplit::testing
