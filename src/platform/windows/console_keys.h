// Turning the key events of a Windows console (ReadConsoleInputW) into the keys that the answer
// line knows, with the bytes that a POSIX terminal sends for them. A pure function with its own
// tests; the console reader (platform/windows/terminal_keys.cpp) joins a surrogate pair first.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_KEYS_H_
#define UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_KEYS_H_

#include <cstdint>
#include <string>

#include "platform/key_decoder.h"

namespace udcsplit {

struct ConsoleKey {
  KeyKind kind = KeyKind::kIgnored;
  std::string bytes;  // UTF-8 of a character; ESC [ D for Left, DEL for Backspace, CR for Enter
};

// The key of an event of key `virtualKey` (a VK_ code) that types `character` (a code point, 0
// for none), pressed (`down`) or let go. False for what is no key on a terminal either: a key
// let go, and Shift, Ctrl, Alt, the Windows keys and the lock keys pressed alone.
bool DecodeConsoleKey(bool down, uint16_t virtualKey, char32_t character, ConsoleKey& key);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_KEYS_H_
