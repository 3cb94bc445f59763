// Console key events to keys; see console_keys.h.
#include "platform/windows/console_keys.h"

#include <windows.h>

namespace udcsplit {
namespace {

bool ModifierOnly(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

void AppendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The sequences of the keys that type nothing, as an xterm sends them.
const char* SequenceOf(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_UP:
      return "\x1b[A";
    case VK_DOWN:
      return "\x1b[B";
    case VK_RIGHT:
      return "\x1b[C";
    case VK_LEFT:
      return "\x1b[D";
    case VK_HOME:
      return "\x1b[H";
    case VK_END:
      return "\x1b[F";
    case VK_INSERT:
      return "\x1b[2~";
    case VK_DELETE:
      return "\x1b[3~";
    case VK_PRIOR:
      return "\x1b[5~";
    case VK_NEXT:
      return "\x1b[6~";
    default:
      return "";
  }
}

}  // namespace

bool DecodeConsoleKey(bool down, uint16_t virtualKey, char32_t character, ConsoleKey& key) {
  key = {};
  if (!down || ModifierOnly(virtualKey)) return false;
  // Wine's console types no character for Esc, Windows' ESC: the key decides.
  switch (virtualKey) {
    case VK_RETURN:
      key = {KeyKind::kEnter, "\r"};
      return true;
    case VK_BACK:
      key = {KeyKind::kBackspace, "\x7f"};
      return true;
    case VK_ESCAPE:
      key = {KeyKind::kEsc, "\x1b"};
      return true;
    case VK_LEFT:
      key = {KeyKind::kLeft, SequenceOf(virtualKey)};
      return true;
    default:
      break;
  }
  if (character == 0) {
    key = {KeyKind::kIgnored, SequenceOf(virtualKey)};
    return true;
  }
  AppendUtf8(key.bytes, character);
  if (character == 0x03) {
    key.kind = KeyKind::kCtrlC;
  } else if (character == '\t' || (character >= 0x20 && character != 0x7F)) {
    key.kind = KeyKind::kChar;
  } else {
    key.kind = KeyKind::kIgnored;
  }
  return true;
}

}  // namespace udcsplit
