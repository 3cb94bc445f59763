// Turning the bytes that a terminal in raw mode sends into the keys that the answer line knows.
//
// A pure function with no state and no system calls: the terminal reader (platform/terminal)
// keeps the bytes that are not decoded yet and tells when no more of them came within a short
// wait, which is how a lone Esc is told apart from the start of an escape sequence.
#ifndef UDCSPLIT_PLATFORM_KEY_DECODER_H_
#define UDCSPLIT_PLATFORM_KEY_DECODER_H_

#include <cstddef>
#include <string_view>

namespace udcsplit {

enum class KeyKind {
  kIncomplete,  // the bytes are the start of an escape sequence; more may complete it
  kChar,        // a byte to collect: TAB, 0x20..0x7E and every byte above 0x7F
  kBackspace,   // DEL (0x7F) or BS (0x08)
  kLeft,        // ESC [ D or ESC O D
  kEsc,         // ESC not followed by '[' or 'O'
  kEnter,       // CR or LF
  kCtrlC,       // 0x03
  kIgnored,     // any other control byte, and any other CSI or SS3 sequence, consumed whole
};

struct DecodedKey {
  KeyKind kind;
  size_t length;  // the bytes at the front of the input that make the key; 0 for kIncomplete
};

// The longest escape sequence kept together; a longer one is ignored in pieces.
inline constexpr size_t kMaxKeySequence = 32;

// Decodes the key at the front of `bytes`.
// REQUIRES: !bytes.empty().
// When `bytes` hold only the start of an escape sequence, the answer is kIncomplete if
// `moreMayFollow`; otherwise (no byte came within the wait, or the input ended) a lone ESC is
// kEsc and a sequence cut short is kIgnored, all of it. A byte that cannot continue a sequence
// ends it: ESC x is kEsc of length 1, and ESC [ 1 followed by a control byte is kIgnored of
// length 3, so that the control byte is decoded as a key of its own.
DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_KEY_DECODER_H_
