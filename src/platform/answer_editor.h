// The line editing of an answer typed at the terminal.
#ifndef UDCSPLIT_PLATFORM_ANSWER_EDITOR_H_
#define UDCSPLIT_PLATFORM_ANSWER_EDITOR_H_

#include <string>

#include "platform/console.h"
#include "platform/console_output.h"
#include "platform/terminal_keys.h"

namespace udcsplit {

// Collects one answer into `line` from the typed keys, with echo: characters up to
// kMaxAnswerLength bytes are kept (further ones ignored), Backspace and Left remove the last
// character typed, Esc all of them. Enter, or the end of the terminal, ends the line (kEnter, "\n"
// echoed). Ctrl-C or SIGINT is kInterrupt, SIGTERM or SIGHUP kSignal; nothing is echoed for
// them.
ReadOutcome EditAnswer(TerminalKeys& keys, ConsoleOutput& output, std::string& line);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_ANSWER_EDITOR_H_
