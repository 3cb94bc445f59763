// Peeking at and reading a console's key events; see console_input.h.
#include "platform/windows/console_input.h"

namespace udcsplit {
namespace {

bool IsKey(const INPUT_RECORD& record, ConsoleKey& key) {
  if (record.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
  return DecodeConsoleKey(event.bKeyDown != 0, event.wVirtualKeyCode,
                          static_cast<char16_t>(event.uChar.UnicodeChar), key);
}

bool Peek(HANDLE input, INPUT_RECORD& record) {
  DWORD count = 0;
  return PeekConsoleInputW(input, &record, 1, &count) && count == 1;
}

void Drop(HANDLE input) {
  INPUT_RECORD record;
  DWORD count = 0;
  ReadConsoleInputW(input, &record, 1, &count);
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

bool KeyWaitingIn(HANDLE input) {
  INPUT_RECORD record;
  ConsoleKey key;
  while (Peek(input, record)) {
    if (IsKey(record, key)) return true;
    Drop(input);
  }
  return false;
}

bool ReadConsoleKey(HANDLE input, ConsoleKey& key) {
  if (!KeyWaitingIn(input)) return false;
  INPUT_RECORD record;
  DWORD count = 0;
  if (!ReadConsoleInputW(input, &record, 1, &count) || count != 1) return false;
  const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
  char32_t character = static_cast<char16_t>(event.uChar.UnicodeChar);
  if (IsHighSurrogate(character)) {
    // The second half follows at once in the buffer.
    INPUT_RECORD second;
    if (KeyWaitingIn(input) && Peek(input, second)) {
      const char32_t low = static_cast<char16_t>(second.Event.KeyEvent.uChar.UnicodeChar);
      if (IsLowSurrogate(low)) {
        Drop(input);
        character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
      }
    }
  }
  if (IsHighSurrogate(character) || IsLowSurrogate(character)) character = 0xFFFD;
  return DecodeConsoleKey(true, event.wVirtualKeyCode, character, key);
}

}  // namespace udcsplit
