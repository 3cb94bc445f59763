// The console's buffered output on Windows; see console_output.h.
#include "platform/console_output.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/signals.h"
#include "platform/windows/handles.h"
#include "platform/windows/signal_event.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

constexpr size_t kFlushThreshold = 8192;

bool WriteSome(HANDLE handle, std::string_view& bytes) {
  DWORD written = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), INT_MAX));
  if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr) || written == 0) return false;
  bytes.remove_prefix(written);
  return true;
}

}  // namespace

void ConsoleOutput::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void ConsoleOutput::Echo(std::string_view typed) {
  const HANDLE handle = HandleOf(fd_);
  if (!IsConsole(handle)) {
    Write(typed);
    return;
  }
  Flush();
  const std::wstring wide = WideFromUtf8(typed);
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void ConsoleOutput::Flush() {
  const HANDLE handle = HandleOf(fd_);
  std::string_view rest = buffer_;
  // A write to a pipe that nobody reads may block for ever: Ctrl-Break or a closing console
  // cuts it short, and the bytes are dropped then.
  while (!rest.empty() && PendingTerminationSignal() == 0) {
    const CancellableIo cancellable;
    if (!WriteSome(handle, rest)) {
      failed_ = true;
      break;
    }
  }
  buffer_.clear();
}

// Called by the key watcher's thread, on a console, which takes what it is given.
void WriteNow(int fd, std::string_view bytes) {
  const HANDLE handle = HandleOf(fd);
  while (!bytes.empty() && WriteSome(handle, bytes)) {
  }
}

}  // namespace udcsplit
