// Console key events to keys: what each key is, and the bytes that a POSIX terminal would send.
#include "platform/windows/console_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "support/hex.h"

namespace udcsplit {
namespace {

using udcsplit::testing::Hex;

struct KeyCase {
  bool down;
  uint16_t virtualKey;
  char32_t character;
  bool isKey;
  KeyKind kind;
  std::string_view bytes;
};

TEST(DecodeConsoleKey, KnowsTheKeysOfTheAnswerLine) {
  const KeyCase cases[] = {
      {true, 'A', U'a', true, KeyKind::kChar, "a"},
      {true, 0, U'\u00e9', true, KeyKind::kChar, "\xc3\xa9"},  // é from a dead key
      {true, 0, U'\u0151', true, KeyKind::kChar, "\xc5\x91"},  // ő
      {true, 0, U'\U0001F600', true, KeyKind::kChar, "\xf0\x9f\x98\x80"},
      {true, VK_TAB, U'\t', true, KeyKind::kChar, "\t"},
      {true, VK_RETURN, U'\r', true, KeyKind::kEnter, "\r"},
      {true, VK_BACK, U'\b', true, KeyKind::kBackspace, "\x7f"},
      {true, VK_LEFT, 0, true, KeyKind::kLeft, "\x1b[D"},
      {true, VK_ESCAPE, 0x1b, true, KeyKind::kEsc, "\x1b"},  // Windows types ESC
      {true, VK_ESCAPE, 0, true, KeyKind::kEsc, "\x1b"},     // Wine types nothing
      {true, 'C', 0x03, true, KeyKind::kCtrlC, "\x03"},
      {true, VK_UP, 0, true, KeyKind::kIgnored, "\x1b[A"},
      {true, VK_DELETE, 0, true, KeyKind::kIgnored, "\x1b[3~"},
      {true, VK_F1, 0, true, KeyKind::kIgnored, ""},
      {true, 'B', 0x02, true, KeyKind::kIgnored, "\x02"},  // Ctrl-B
      // No key on a terminal either: nothing reaches the answer or stops a run.
      {false, 'A', U'a', false, KeyKind::kIgnored, ""},
      {true, VK_SHIFT, 0, false, KeyKind::kIgnored, ""},
      {true, VK_CONTROL, 0, false, KeyKind::kIgnored, ""},
      {true, VK_MENU, 0, false, KeyKind::kIgnored, ""},
      {true, VK_CAPITAL, 0, false, KeyKind::kIgnored, ""},
  };
  for (const KeyCase& c : cases) {
    ConsoleKey key;
    const bool isKey = DecodeConsoleKey(c.down, c.virtualKey, c.character, key);
    const std::string what = "vk " + std::to_string(c.virtualKey) + " char " +
                             std::to_string(static_cast<uint32_t>(c.character));
    EXPECT_EQ(isKey, c.isKey) << what;
    if (!c.isKey) continue;
    EXPECT_EQ(key.kind, c.kind) << what;
    EXPECT_EQ(Hex(key.bytes), Hex(c.bytes)) << what;
  }
}

}  // namespace
}  // namespace udcsplit
