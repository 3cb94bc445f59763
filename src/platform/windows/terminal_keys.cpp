// Whole keys from a Windows console, read as key events (ReadConsoleInputW); see
// terminal_keys.h. A key comes whole in its event, so nothing is left pending.
#include "platform/terminal_keys.h"

#include <windows.h>

#include "platform/input_wait.h"
#include "platform/windows/console_input.h"
#include "platform/windows/handles.h"

namespace udcsplit {

KeyRead TerminalKeys::Read(KeyKind& kind, std::string& bytes) {
  const HANDLE input = HandleOf(fd_);
  for (;;) {
    output_.Flush();
    if (WaitForInput(fd_, -1) == Wait::kSignal) return KeyRead::kSignal;
    ConsoleKey key;
    if (ReadConsoleKey(input, key)) {
      kind = key.kind;
      bytes = std::move(key.bytes);
      return KeyRead::kKey;
    }
    // A console that can no longer be read has ended, as a terminal that hung up.
    DWORD events = 0;
    if (!GetNumberOfConsoleInputEvents(input, &events)) return KeyRead::kEnd;
  }
}

}  // namespace udcsplit
