// The line editing of an answer; see answer_editor.h.
#include "platform/answer_editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input_wait.h"

namespace udcsplit {
namespace {

constexpr std::string_view kErase = "\b \b";

// A key is one byte from a POSIX terminal, and one character, maybe several bytes of UTF-8, from
// a Windows console: Backspace takes back the whole key.
void EraseLast(ConsoleOutput& output, std::string& line, std::vector<uint8_t>& keyLengths) {
  if (line.empty()) return;
  size_t length = 1;
  if (!keyLengths.empty()) {
    length = keyLengths.back();
    keyLengths.pop_back();
  }
  line.resize(line.size() - std::min(length, line.size()));
  output.Write(kErase);
}

}  // namespace

ReadOutcome EditAnswer(TerminalKeys& keys, ConsoleOutput& output, std::string& line) {
  std::vector<uint8_t> keyLengths;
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
        if (line.size() + bytes.size() <= kMaxAnswerLength) {
          line += bytes;
          keyLengths.push_back(static_cast<uint8_t>(bytes.size()));
          output.Echo(bytes);
        }
        break;
      case KeyKind::kBackspace:
      case KeyKind::kLeft:
        EraseLast(output, line, keyLengths);
        break;
      case KeyKind::kEsc:
        while (!line.empty()) {
          EraseLast(output, line, keyLengths);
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
