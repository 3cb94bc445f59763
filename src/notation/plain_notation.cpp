// The fast path's table: for each sign, which signs may follow it in any context. A pair that
// is sound only in some contexts ("/.43", "-5/-9", "::", an era's "+" in a date) is left to the
// full check, as is every byte that is no plain sign.
#include "notation/plain_notation.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace udcsplit {
namespace {

enum Plain : uint8_t {
  kStart,
  kDigit,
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
  kPlainCount,
  kOther = kPlainCount,  // anything the fast path leaves to the full check
};

constexpr std::array<Plain, 256> PlainSigns() {
  std::array<Plain, 256> signs{};
  for (Plain& sign : signs) sign = kOther;
  for (int c = '0'; c <= '9'; ++c) signs[c] = kDigit;
  signs['.'] = kPoint;
  signs['('] = kOpen;
  signs[')'] = kClose;
  signs['['] = kOpenSquare;
  signs[']'] = kCloseSquare;
  signs[':'] = kColon;
  signs['+'] = kPlus;
  signs['/'] = kSlash;
  signs['='] = kEquals;
  signs['-'] = kHyphen;
  signs['\''] = kApostrophe;
  signs['"'] = kQuote;
  return signs;
}
constexpr std::array<Plain, 256> kPlainSigns = PlainSigns();

using Followers = std::array<uint16_t, kPlainCount>;

constexpr uint16_t Bits(std::initializer_list<Plain> signs) {
  uint16_t bits = 0;
  for (const Plain sign : signs) bits = static_cast<uint16_t>(bits | (1u << sign));
  return bits;
}

// Which signs may follow each sign, whatever stands around them.
constexpr Followers PlainFollowers() {
  constexpr uint16_t kAny = Bits({kDigit, kPoint, kOpen, kClose, kOpenSquare, kCloseSquare, kColon,
                                  kPlus, kSlash, kEquals, kHyphen, kApostrophe, kQuote});
  // After a complete number or a closed auxiliary.
  constexpr uint16_t kAfterOperand = kAny;
  // Where a number must begin.
  constexpr uint16_t kNumberStart = Bits({kDigit, kOpen, kOpenSquare, kEquals});
  Followers followers{};
  followers[kStart] = Bits({kDigit, kOpen, kOpenSquare, kEquals, kQuote});
  followers[kDigit] = kAfterOperand;
  followers[kPoint] = Bits({kDigit});
  followers[kOpen] = Bits({kDigit, kOpen, kOpenSquare, kEquals, kQuote});
  followers[kClose] = kAfterOperand;
  followers[kOpenSquare] = Bits({kDigit, kOpen, kOpenSquare, kEquals, kQuote});
  followers[kCloseSquare] = kAfterOperand;
  followers[kColon] = kNumberStart;
  followers[kPlus] = kNumberStart;
  followers[kSlash] = kNumberStart;
  followers[kEquals] = Bits({kDigit});
  followers[kHyphen] = Bits({kDigit});
  followers[kApostrophe] = Bits({kDigit});
  // An opening quotation mark and a closing one alike: a date follows the one, anything the
  // other; the full check reads "\"\"" and a date's era.
  followers[kQuote] = static_cast<uint16_t>(kAny & ~Bits({kQuote}));
  return followers;
}
constexpr Followers kFollowers = PlainFollowers();

// The signs a point may follow, and those "-" and "'" may follow outside a date.
constexpr uint16_t kPointAfter = Bits({kDigit, kClose, kCloseSquare});
constexpr uint16_t kDependentAfter = Bits({kDigit, kClose, kCloseSquare, kQuote});
// Signs that may not stand before a closing bracket or a connector.
constexpr uint16_t kConnectorAfter = Bits({kDigit, kClose, kCloseSquare, kQuote});

}  // namespace

bool IsPlainValidNotation(std::string_view notation) {
  Plain prev = kStart;
  uint64_t squares = 0;  // one bit per open bracket, set for "["
  int depth = 0;
  int parens = 0;
  bool quoteOpen = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(notation.data());
  const size_t size = notation.size();
  size_t k = 0;
  for (;;) {
    // A digit may follow any sign, so a run of them needs no look-up.
    const size_t digits = k;
    while (k < size && static_cast<unsigned>(bytes[k] - '0') < 10) ++k;
    const size_t run = k - digits;
    if (run > 0) prev = kDigit;
    // A main number's digits have a point after the third (the full check says where not).
    const bool mainNumber = parens == 0 && !quoteOpen;
    if (run > 3 && mainNumber) return false;
    if (k == size) break;
    const Plain sign = kPlainSigns[bytes[k]];
    if (sign == kOther || !(kFollowers[prev] & (1u << sign))) return false;
    switch (sign) {
      case kPoint:
        if (!(kPointAfter & (1u << prev))) return false;
        // After the third digit, or before the ".0" of an auxiliary.
        if (mainNumber && prev == kDigit && run != 3 && k + 1 < size && bytes[k + 1] != '0') {
          return false;
        }
        break;
      case kOpen:
      case kOpenSquare:
        if (depth == 64) return false;
        squares = (squares << 1) | (sign == kOpenSquare ? 1u : 0u);
        ++depth;
        if (sign == kOpen) ++parens;
        break;
      case kClose:
      case kCloseSquare:
        if (depth == 0 || ((squares & 1u) != 0) != (sign == kCloseSquare)) return false;
        if (!(kConnectorAfter & (1u << prev))) return false;
        squares >>= 1;
        --depth;
        if (sign == kClose) --parens;
        break;
      case kColon:
      case kPlus:
      case kSlash:
        if (!(kConnectorAfter & (1u << prev)) || (prev == kQuote && quoteOpen)) return false;
        break;
      case kHyphen:
      case kApostrophe:
        if (!(kDependentAfter & (1u << prev))) return false;
        if (prev == kQuote && quoteOpen && sign == kApostrophe) return false;
        break;
      case kQuote:
        quoteOpen = !quoteOpen;
        break;
      default:
        break;
    }
    prev = sign;
    ++k;
  }
  return depth == 0 && !quoteOpen && (kConnectorAfter & (1u << prev)) && prev != kStart;
}

}  // namespace udcsplit
