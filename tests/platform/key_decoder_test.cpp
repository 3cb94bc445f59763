// Terminal bytes to keys: printable bytes, the editing keys, escape sequences and control bytes.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/hex.h"

namespace udcsplit {
namespace {

using udcsplit::testing::Hex;

using namespace std::string_view_literals;

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when a kind is added; until then the new kind shows as "?" in the dumps.
std::string KindName(KeyKind kind) {
  switch (kind) {
    case KeyKind::kIncomplete:
      return "Incomplete";
    case KeyKind::kChar:
      return "Char";
    case KeyKind::kBackspace:
      return "Backspace";
    case KeyKind::kLeft:
      return "Left";
    case KeyKind::kEsc:
      return "Esc";
    case KeyKind::kEnter:
      return "Enter";
    case KeyKind::kCtrlC:
      return "CtrlC";
    case KeyKind::kIgnored:
      return "Ignored";
  }
  return "?";
}

// Takes every whole key off the front of `buffer` into `dump`; with `paused`, no more bytes
// follow, so nothing is left.
void TakeKeys(std::string& buffer, bool paused, std::string& dump) {
  while (!buffer.empty()) {
    const DecodedKey key = DecodeKey(buffer, !paused);
    // An unfinished sequence has length 0 and stays in the buffer, so the caller can append its
    // next byte and try again.
    if (key.kind == KeyKind::kIncomplete) {
      EXPECT_EQ(key.length, 0U);
      ASSERT_FALSE(paused);
      return;
    }
    // A length of 0 would erase nothing and loop forever; one past the end would go unnoticed,
    // since substr and erase both clamp it.
    ASSERT_GE(key.length, 1U);
    ASSERT_LE(key.length, buffer.size());
    if (!dump.empty()) {
      dump += ' ';
    }
    dump += KindName(key.kind);
    // Only these two kinds show their bytes. The others dump alike whatever bytes made them: ESC [
    // D and ESC O D both give "Left".
    if (key.kind == KeyKind::kChar || key.kind == KeyKind::kIgnored) {
      dump += ':' + Hex(buffer.substr(0, key.length));
    }
    buffer.erase(0, key.length);
  }
}

// The input arrives in bursts; after each burst no byte comes within the wait.
std::string DecodeBursts(const std::vector<std::string_view>& bursts) {
  std::string dump;
  for (const std::string_view burst : bursts) {
    std::string buffer(burst);
    TakeKeys(buffer, true, dump);
  }
  return dump;
}

// The same bursts, handed over one byte at a time as the terminal reader does.
std::string DecodeByteByByte(const std::vector<std::string_view>& bursts) {
  std::string dump;
  // Lives across bytes, so ESC [ D waits as 1b, then 1b5b, and becomes "Left" at the D.
  std::string buffer;
  for (const std::string_view burst : bursts) {
    for (const char byte : burst) {
      buffer += byte;
      TakeKeys(buffer, false, dump);
    }
    // The pause settles what is still waiting: a lone 1b becomes "Esc", and 1b5b becomes
    // "Ignored:1b5b".
    TakeKeys(buffer, true, dump);
  }
  return dump;
}

// One bracket pair per burst, so that ESC, pause, [D reads [1b][5b44] and the unbroken sequence
// [1b5b44].
std::string Describe(const std::vector<std::string_view>& bursts) {
  std::string text;
  for (const std::string_view burst : bursts) {
    text += "[" + Hex(burst) + "]";
  }
  return text;
}

struct DecodeCase {
  std::vector<std::string_view> bursts;
  const char* keys;
};

// The row that starts with \x00 needs its sv suffix: converted from a plain literal, the view
// would end at the first NUL and be empty.
const DecodeCase kDecodeCases[] = {
    {{"aZ~ "}, "Char:61 Char:5a Char:7e Char:20"},
    {{"\t"}, "Char:09"},
    {{"\x80\xc3\xa9\xff"}, "Char:80 Char:c3 Char:a9 Char:ff"},
    {{"\x7f\x08"}, "Backspace Backspace"},
    {{"\r"}, "Enter"},
    {{"\n"}, "Enter"},
    {{"\r\n"}, "Enter Enter"},
    {{"\x03"}, "CtrlC"},
    {{"\x00\x01\x1a\x1f"sv}, "Ignored:00 Ignored:01 Ignored:1a Ignored:1f"},
    {{"\x1b[D"}, "Left"},
    {{"\x1bOD"}, "Left"},
    {{"\x1b[DX"}, "Left Char:58"},
    {{"\x1b[A\x1b[B\x1b[C"}, "Ignored:1b5b41 Ignored:1b5b42 Ignored:1b5b43"},
    {{"\x1bOA\x1bOP"}, "Ignored:1b4f41 Ignored:1b4f50"},
    {{"\x1b[1;5D"}, "Ignored:1b5b313b3544"},
    {{"\x1b[3~"}, "Ignored:1b5b337e"},
    {{"\x1b[ @"}, "Ignored:1b5b2040"},
    {{"\x1b"}, "Esc"},
    {{"\x1b\x1b"}, "Esc Esc"},
    {{"\x1bx"}, "Esc Char:78"},
    {{"\x1b\r"}, "Esc Enter"},
    {{"\x1b", "[D"}, "Esc Char:5b Char:44"},
    {{"\x1b["}, "Ignored:1b5b"},
    {{"\x1b[", "D"}, "Ignored:1b5b Char:44"},
    {{"\x1b[1;"}, "Ignored:1b5b313b"},
    {{"\x1bO"}, "Ignored:1b4f"},
    {{"\x1b[1\r"}, "Ignored:1b5b31 Enter"},
    {{"\x1b[\x1b[D"}, "Ignored:1b5b Left"},
    {{"\x1bO\x03"}, "Ignored:1b4f CtrlC"},
    {{"ab\x1b[Dc\r"}, "Char:61 Char:62 Left Char:63 Enter"},
};

TEST(KeyDecoderTest, DecodesBurstsIntoKeys) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(DecodeBursts(c.bursts), c.keys) << "input " << Describe(c.bursts);
  }
}

// Only the pauses between bursts may change the result, not how the bytes of a burst are split up.
TEST(KeyDecoderTest, ByteByByteGivesTheSameKeys) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(DecodeByteByByte(c.bursts), c.keys) << "input " << Describe(c.bursts);
  }
}

TEST(KeyDecoderTest, AnOverlongSequenceIsIgnoredInBoundedPieces) {
  const std::string input = "\x1b[" + std::string(3 * kMaxKeySequence, '1') + "D";
  for (const bool byteByByte : {false, true}) {
    const std::string dump = byteByByte ? DecodeByteByByte({input}) : DecodeBursts({input});
    // Only the start is compared, because where the later pieces are cut depends on
    // kMaxKeySequence.
    EXPECT_EQ(dump.rfind("Ignored:1b5b", 0), 0U) << dump;
  }
  // Even with more bytes to come, the decoder must not answer Incomplete here: the limit bounds
  // how much a caller has to buffer.
  const DecodedKey first = DecodeKey(input, true);
  EXPECT_EQ(first.kind, KeyKind::kIgnored);
  EXPECT_EQ(first.length, kMaxKeySequence);
}

}  // namespace
}  // namespace udcsplit
