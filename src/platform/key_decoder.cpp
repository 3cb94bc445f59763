// Terminal bytes to keys; see key_decoder.h.
#include "platform/key_decoder.h"

namespace udcsplit {
namespace {

constexpr unsigned char kEscByte = 0x1B;
constexpr unsigned char kDelByte = 0x7F;

bool IsCsiFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
// Parameter (0x30..0x3F) and intermediate (0x20..0x2F) bytes of a CSI sequence.
bool IsCsiMiddle(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

// The cast matters where char is signed: a byte such as 0xC3 would turn negative, pass the test
// for below 0x20 in DecodeKey and be ignored instead of collected.
unsigned char At(std::string_view bytes, size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

// ESC [ (parameters, intermediates) final.
DecodedKey DecodeCsi(std::string_view bytes, bool moreMayFollow) {
  for (size_t i = 2; i < bytes.size(); ++i) {
    const unsigned char byte = At(bytes, i);
    if (IsCsiFinal(byte)) {
      // Only a bare ESC [ D is the left arrow. With a parameter, as in ESC [ 1 D, the final byte
      // sits at index 3, so the sequence is ignored with all 4 bytes consumed.
      const bool left = i == 2 && byte == 'D';
      return {left ? KeyKind::kLeft : KeyKind::kIgnored, i + 1};
    }
    if (!IsCsiMiddle(byte)) return {KeyKind::kIgnored, i};
    // Reached at i = 31, when 32 bytes hold no final byte. Giving up here keeps an endless
    // sequence from being answered kIncomplete again and again while the caller's bytes pile up.
    if (i + 1 == kMaxKeySequence) return {KeyKind::kIgnored, i + 1};
  }
  if (moreMayFollow) return {KeyKind::kIncomplete, 0};
  return {KeyKind::kIgnored, bytes.size()};
}

// ESC O x.
DecodedKey DecodeSs3(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() == 2) {
    if (moreMayFollow) return {KeyKind::kIncomplete, 0};
    return {KeyKind::kIgnored, 2};
  }
  const unsigned char byte = At(bytes, 2);
  if (byte == 'D') return {KeyKind::kLeft, 3};
  if (byte >= 0x20 && byte <= 0x7E) return {KeyKind::kIgnored, 3};
  // The third byte is left for the next call: ESC O CR gives kIgnored of length 2, then kEnter.
  return {KeyKind::kIgnored, 2};
}

DecodedKey DecodeEscape(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() == 1) {
    if (moreMayFollow) return {KeyKind::kIncomplete, 0};
    return {KeyKind::kEsc, 1};
  }
  if (bytes[1] == '[') return DecodeCsi(bytes, moreMayFollow);
  if (bytes[1] == 'O') return DecodeSs3(bytes, moreMayFollow);
  return {KeyKind::kEsc, 1};
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow) {
  const unsigned char byte = At(bytes, 0);
  switch (byte) {
    case kEscByte:
      return DecodeEscape(bytes, moreMayFollow);
    case kDelByte:
    case '\b':
      return {KeyKind::kBackspace, 1};
    case '\r':
    case '\n':
      return {KeyKind::kEnter, 1};
    case 0x03:
      return {KeyKind::kCtrlC, 1};
    // TAB needs its own case, since the default would ignore it as a control byte.
    case '\t':
      return {KeyKind::kChar, 1};
    default:
      // Bytes above 0x7F come out one at a time, so a two-byte UTF-8 character is two kChar keys.
      return {byte < 0x20 ? KeyKind::kIgnored : KeyKind::kChar, 1};
  }
}

}  // namespace udcsplit
