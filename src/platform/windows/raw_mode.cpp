// The console's raw mode on Windows: its input mode without line input, echo and Ctrl-C as a
// signal; see raw_mode.h.
#include "platform/raw_mode.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/signal_event.h"

namespace udcsplit {

struct RawMode::Settings {
  HANDLE input = INVALID_HANDLE_VALUE;
  DWORD saved = 0;
  DWORD raw = 0;
};

bool IsTerminal(int fd) { return IsConsole(HandleOf(fd)); }

bool ForegroundTerminal(int fd) { return IsTerminal(fd); }

int TerminalColumns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(HandleOf(fd), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

bool TakesEscapes(int fd) {
  const HANDLE output = HandleOf(fd);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  // Consoles before Windows 10 refuse the mode, and print escape sequences as text.
  return SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

RawMode::RawMode(int fd) : fd_(fd), settings_(std::make_unique<Settings>()) {
  Settings& s = *settings_;
  s.input = HandleOf(fd_);
  if (!GetConsoleMode(s.input, &s.saved)) return;
  s.raw =
      s.saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  SetConsoleModeToRestore(s.input, s.saved);
  // Keys typed ahead stay: the input buffer is not flushed.
  if (!SetConsoleMode(s.input, s.raw)) {
    ClearConsoleModeToRestore();
    return;
  }
  active_ = true;
}

void RawMode::SetSignalKeys(bool on) {
  if (!active_) return;
  Settings& s = *settings_;
  if (on) {
    s.raw |= ENABLE_PROCESSED_INPUT;
  } else {
    s.raw &= ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT);
  }
  SetConsoleMode(s.input, s.raw);
}

RawMode::~RawMode() {
  if (!active_) return;
  SetConsoleMode(settings_->input, settings_->saved);
  ClearConsoleModeToRestore();
}

}  // namespace udcsplit
