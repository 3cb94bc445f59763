// The fast path as a table: a state (the last sign, whether it stands in a main number, and the
// digits of the number's last group) and a byte give the next state, or say that the byte is
// left to the full check, or that it opens or closes a bracket or a quotation, which the walk
// counts itself. A pair that is sound only in some contexts ("/.43", "-5/-9", "::", a date's
// era, a letter that may stand for a digit) is left to the full check, as is every byte that is
// no plain sign or ASCII letter.
#include "notation/plain_notation.h"

#include <array>
#include <cstdint>

namespace udcsplit {
namespace {

// The classes of bytes.
enum Byte : uint8_t {
  kZero,
  kNonZero,
  kPoint,
  kOpen,
  kClose,
  kOpenSquare,
  kCloseSquare,
  kColon,
  kPlus,
  kSlash,
  kEquals,
  kHyphen,
  kApostrophe,
  kQuote,
  kLetter,
  kLetterA,    // may begin the tables' "A/Z"
  kLookAlike,  // "l", "I", "O" and "o", which may stand for a digit
  kBlank,
  kComma,
  kStar,
  kOther,
  kByteCount,
};

// What the last sign was, for every state.
enum Last : uint8_t {
  kStart,
  kLastPoint,
  kLastOpen,
  kLastClose,
  kLastOpenSquare,
  kLastCloseSquare,
  kLastColon,
  kLastPlus,
  kLastSlash,
  kLastEquals,
  kLastHyphen,
  kLastApostrophe,
  kOpenedQuote,
  kClosedQuote,
  // A name (A/Z), or the text after "*", after a complete number.
  kName,
  kNameA,          // its last letter an "A"
  kNameLookAlike,  // its only letter one that may stand for a digit, right after the digits
  kNamePoint,
  kNameBlank,
  kOperandBlank,  // a blank after a number, before which only a name may follow
  kLastStar,
  kLastCount,
  kLastDigit = kLastCount,
};

// A state after a sign that is no digit is 2 * last + whether it stands in a main number
// (outside brackets and quotation marks), where a point after other than the third digit is
// left to the full check. After digits: of a main number, with 1, 2 or 3 in its group; outside
// brackets, but whose points the full check does not judge either; of anything else; and the
// point after a short group of a main number, which only ".0" may follow.
enum State : uint8_t {
  kMainDigits1 = 2 * kLastCount,
  kMainDigits2,
  kMainDigits3,
  kMainUngroupedDigits,  // of a main number's auxiliary, or after an intercalated one
  kOtherDigits,
  kShortGroupPoint,
  kStateCount,
  // Not states: what the walk does itself.
  kOpens = 200,
  kCloses,
  kOpensSquare,
  kClosesSquare,
  kToggles,
  kLeftToFullCheck = 255,
};

constexpr std::array<Byte, 256> ByteClasses() {
  std::array<Byte, 256> classes{};
  for (Byte& c : classes) c = kOther;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLetter;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kLetter;
  classes['A'] = kLetterA;
  classes['l'] = classes['I'] = classes['O'] = classes['o'] = kLookAlike;
  classes['0'] = kZero;
  for (int c = '1'; c <= '9'; ++c) classes[c] = kNonZero;
  classes['.'] = kPoint;
  classes['('] = kOpen;
  classes[')'] = kClose;
  classes['['] = kOpenSquare;
  classes[']'] = kCloseSquare;
  classes[':'] = kColon;
  classes['+'] = kPlus;
  classes['/'] = kSlash;
  classes['='] = kEquals;
  classes['-'] = kHyphen;
  classes['\''] = kApostrophe;
  classes['"'] = kQuote;
  classes[' '] = kBlank;
  classes[','] = kComma;
  classes['*'] = kStar;
  return classes;
}
constexpr std::array<Byte, 256> kByteClasses = ByteClasses();

constexpr uint8_t After(Last last, bool main) { return static_cast<uint8_t>(2 * last + main); }

constexpr Last LastOf(uint8_t state) {
  return state >= 2 * kLastCount ? kLastDigit : static_cast<Last>(state / 2);
}

constexpr bool InName(Last last) {
  return last == kName || last == kNameA || last == kNameLookAlike || last == kNamePoint;
}

// After which a number is complete.
constexpr bool EndsOperand(Last last) {
  return last == kLastDigit || last == kLastClose || last == kLastCloseSquare || InName(last);
}

// Whether `byte` may follow `last` wherever they stand, outside a name.
constexpr bool Follows(Last last, Byte byte) {
  if (byte == kZero || byte == kNonZero) return true;
  const bool operand = EndsOperand(last);
  const bool quote = last == kOpenedQuote || last == kClosedQuote;
  const bool termStart = last == kStart || last == kLastOpen || last == kLastOpenSquare ||
                         last == kLastColon || last == kLastPlus || last == kLastSlash;
  switch (byte) {
    case kPoint:
      return operand;
    case kOpen:
    case kOpenSquare:
    case kEquals:
      return operand || quote || termStart;
    case kQuote:
      // After a closing one, a quotation mark opens the next ("1956""18").
      return operand || last == kClosedQuote || last == kStart || last == kLastOpen ||
             last == kLastOpenSquare;
    case kClose:
    case kCloseSquare:
    case kHyphen:
      return operand || quote;
    case kColon:
    case kPlus:
    case kSlash:
    case kApostrophe:
      return operand || last == kClosedQuote;
    default:
      return false;
  }
}

using Row = std::array<uint8_t, kByteCount>;

// A name's next byte, or kStateCount when it ends the name.
constexpr uint8_t InNameAfter(Last last, Byte byte, bool main) {
  switch (byte) {
    case kZero:
    case kNonZero:
      return last == kNameLookAlike ? static_cast<uint8_t>(kLeftToFullCheck) : After(kName, main);
    case kPoint:
      // Two points may begin "...", and a point may make the look-alike a number's digit.
      if (last == kNamePoint || last == kNameLookAlike) return kLeftToFullCheck;
      return After(kNamePoint, main);
    case kLetter:
    case kLookAlike:
    case kComma:
    case kHyphen:
    case kApostrophe:
      return After(kName, main);
    case kLetterA:
      return After(kNameA, main);
    case kBlank:
      return After(kNameBlank, main);
    case kStar:
      return After(kLastStar, main);
    case kSlash:
      return last == kNameA ? kLeftToFullCheck : kStateCount;
    case kOther:
      return kLeftToFullCheck;
    default:
      return kStateCount;
  }
}

// The first letter after `last`, which must end a number.
constexpr uint8_t NameStart(Last last, Byte byte, bool main) {
  if (!EndsOperand(last) && last != kClosedQuote && last != kOperandBlank && last != kLastStar) {
    return kLeftToFullCheck;
  }
  if (byte == kLetterA) return After(kNameA, main);
  if (byte == kLetter) return After(kName, main);
  if (last == kOperandBlank) return kLeftToFullCheck;  // a look-alike there may be a digit
  return After(last == kLastDigit ? kNameLookAlike : kName, main);
}

constexpr bool IsLetter(Byte byte) {
  return byte == kLetter || byte == kLetterA || byte == kLookAlike;
}

// After a blank only a name may go on, and after "*" only its text.
constexpr uint8_t AfterBlankOrStar(uint8_t state, Last last, Byte byte, bool main) {
  if (byte == kBlank && last != kLastStar) return state;
  if (IsLetter(byte) && last == kNameBlank) return After(byte == kLetterA ? kNameA : kName, main);
  if (IsLetter(byte)) return NameStart(last, byte, main);
  if ((byte == kZero || byte == kNonZero) && last != kOperandBlank) return After(kName, main);
  return kLeftToFullCheck;
}

// A digit after `state`: the group of a main number counted where the full check counts it.
constexpr uint8_t DigitAfter(uint8_t state, Last last, bool main) {
  if (!main) return kOtherDigits;
  if (state == kMainDigits1 || state == kMainDigits2) return static_cast<uint8_t>(state + 1);
  if (state == kMainDigits3) return kLeftToFullCheck;  // a fourth digit without a point
  const bool groupStart = last == kStart || last == kLastPlus || last == kLastSlash ||
                          last == kLastColon || last == kLastOpenSquare || last == kLastPoint;
  return groupStart ? kMainDigits1 : kMainUngroupedDigits;
}

// A sign after `last`, which is no name.
constexpr uint8_t SignAfter(uint8_t state, Last last, Byte byte, bool main) {
  if (IsLetter(byte)) return NameStart(last, byte, main);
  const bool operand = EndsOperand(last) || last == kClosedQuote;
  if (byte == kBlank || byte == kStar) {
    if (!operand) return kLeftToFullCheck;
    return After(byte == kBlank ? kOperandBlank : kLastStar, main);
  }
  if (!Follows(last, byte)) return kLeftToFullCheck;
  switch (byte) {
    case kZero:
    case kNonZero:
      return DigitAfter(state, last, main);
    case kPoint:
      if (main && (state == kMainDigits1 || state == kMainDigits2)) return kShortGroupPoint;
      return After(kLastPoint, main);
    case kOpen:
      return kOpens;
    case kClose:
      return kCloses;
    case kOpenSquare:
      return kOpensSquare;
    case kCloseSquare:
      return kClosesSquare;
    case kQuote:
      return kToggles;
    case kColon:
      return After(kLastColon, main);
    case kPlus:
      return After(kLastPlus, main);
    case kSlash:
      return After(kLastSlash, main);
    case kEquals:
      return After(kLastEquals, main);
    case kHyphen:
      return After(kLastHyphen, main);
    case kApostrophe:
      return After(kLastApostrophe, main);
    default:
      return kLeftToFullCheck;
  }
}

constexpr uint8_t Next(uint8_t state, Byte byte) {
  const Last last = LastOf(state);
  const bool main = state < 2 * kLastCount ? (state & 1) != 0 : state != kOtherDigits;
  if (state == kShortGroupPoint) return byte == kZero ? kMainDigits1 : kLeftToFullCheck;
  if (last == kNameBlank || last == kOperandBlank || last == kLastStar) {
    return AfterBlankOrStar(state, last, byte, main);
  }
  if (InName(last)) {
    const uint8_t next = InNameAfter(last, byte, main);
    // A sign that ends the name follows it as it would a closed auxiliary.
    return next != kStateCount ? next : SignAfter(state, kLastClose, byte, main);
  }
  return SignAfter(state, last, byte, main);
}

constexpr Row RowOf(uint8_t state) {
  Row row{};
  for (int b = 0; b < kByteCount; ++b) row[b] = Next(state, static_cast<Byte>(b));
  return row;
}

// Indexed by the byte itself rather than its class, which saves a look-up a byte.
using ByteRow = std::array<uint8_t, 256>;

constexpr std::array<ByteRow, kStateCount> Transitions() {
  std::array<ByteRow, kStateCount> rows{};
  for (int state = 0; state < kStateCount; ++state) {
    const Row row = RowOf(static_cast<uint8_t>(state));
    for (int byte = 0; byte < 256; ++byte) rows[state][byte] = row[kByteClasses[byte]];
  }
  return rows;
}
constexpr std::array<ByteRow, kStateCount> kTransitions = Transitions();

static_assert(kStateCount < kOpens, "the states must stay below the walk's own actions");

}  // namespace

size_t PlainNotationStop(std::string_view notation) {
  uint8_t state = After(kStart, true);
  uint64_t squares = 0;  // one bit per open bracket, set for "["
  int depth = 0;
  int parens = 0;
  bool quoteOpen = false;
  for (size_t k = 0; k < notation.size(); ++k) {
    const uint8_t next = kTransitions[state][static_cast<unsigned char>(notation[k])];
    if (next < kStateCount) {
      state = next;
      continue;
    }
    switch (next) {
      case kOpens:
      case kOpensSquare:
        if (depth == 64) return k;
        squares = (squares << 1) | (next == kOpensSquare ? 1u : 0u);
        ++depth;
        if (next == kOpens) ++parens;
        state = After(next == kOpens ? kLastOpen : kLastOpenSquare, parens == 0 && !quoteOpen);
        break;
      case kCloses:
      case kClosesSquare:
        if (depth == 0 || ((squares & 1u) != 0) != (next == kClosesSquare)) return k;
        squares >>= 1;
        --depth;
        if (next == kCloses) --parens;
        state = After(next == kCloses ? kLastClose : kLastCloseSquare, parens == 0 && !quoteOpen);
        break;
      case kToggles:
        quoteOpen = !quoteOpen;
        state = After(quoteOpen ? kOpenedQuote : kClosedQuote, parens == 0 && !quoteOpen);
        break;
      default:
        return k;
    }
  }
  const Last last = LastOf(state);
  const bool complete = depth == 0 && !quoteOpen && state != kShortGroupPoint &&
                        (EndsOperand(last) || last == kClosedQuote);
  return complete ? std::string_view::npos : notation.size();
}

}  // namespace udcsplit
