// The line editing of an answer; see answer_editor.h.
#include "platform/answer_editor.h"

#include <optional>
#include <string_view>

#include "platform/input_wait.h"

namespace udcsplit {
namespace {

constexpr std::string_view kErase = "\b \b";

void EraseLast(ConsoleOutput& output, std::string& line) {
  if (line.empty()) return;
  line.pop_back();
  output.Write(kErase);
}

}  // namespace

ReadOutcome EditAnswer(TerminalKeys& keys, ConsoleOutput& output, std::string& line) {
  for (;;) {
    KeyKind kind = KeyKind::kIgnored;
    std::string bytes;
    const KeyRead read = keys.Read(kind, bytes);
    if (read == KeyRead::kSignal) {
      if (std::optional<ReadOutcome> outcome = TakeSignalOutcome()) return *outcome;
      continue;
    }
    if (read == KeyRead::kEnd) kind = KeyKind::kEnter;
    switch (kind) {
      case KeyKind::kChar:
        if (line.size() < kMaxAnswerLength) {
          line += bytes;
          output.Write(bytes);
        }
        break;
      case KeyKind::kBackspace:
      case KeyKind::kLeft:
        EraseLast(output, line);
        break;
      case KeyKind::kEsc:
        while (!line.empty()) {
          EraseLast(output, line);
        }
        break;
      case KeyKind::kEnter:
        output.Write("\n");
        return ReadOutcome::kEnter;
      case KeyKind::kCtrlC:
        return ReadOutcome::kInterrupt;
      default:
        break;
    }
  }
}

}  // namespace udcsplit
