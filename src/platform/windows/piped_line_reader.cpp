// Reading piped answers on Windows: ReadFile, which Ctrl-C, Ctrl-Break or a closing console
// cuts short; lines that are not UTF-8 are taken in the console's input code page. See
// piped_line_reader.h.
#include "platform/piped_line_reader.h"

#include <windows.h>

#include "platform/input_wait.h"
#include "platform/windows/handles.h"
#include "platform/windows/signal_event.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {

void PipedLineReader::Decode(std::string& line) {
  if (!IsUtf8(line)) {
    const UINT console = GetConsoleCP();
    line = Utf8FromCodePage(line, console != 0 ? console : GetOEMCP());
  }
  if (line.size() <= kMaxAnswerLength) return;
  // Cut before a character that would not fit whole.
  size_t cut = kMaxAnswerLength;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
}

bool PipedLineReader::Refill() {
  const HANDLE input = HandleOf(fd_);
  while (!ended_) {
    output_.Flush();
    if (SignalWaiting()) return false;
    DWORD count = 0;
    BOOL ok = FALSE;
    {
      const CancellableIo cancellable;
      ok = ReadFile(input, buffer_.data(), static_cast<DWORD>(buffer_.size()), &count, nullptr);
    }
    if (ok && count > 0) {
      begin_ = 0;
      end_ = count;
      return true;
    }
    if (!ok && GetLastError() == ERROR_OPERATION_ABORTED) continue;
    ended_ = true;
  }
  return false;
}

}  // namespace udcsplit
