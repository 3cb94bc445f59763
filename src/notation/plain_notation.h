// The syntax check's fast path: most notations of a catalogue are plain ASCII digits, the UDC's
// signs in the usual order and names after numbers, and have nothing to find. One walk of their
// bytes through a table of states by byte tells them apart from all the rest, which the full
// check reads.
#ifndef UDCSPLIT_NOTATION_PLAIN_NOTATION_H_
#define UDCSPLIT_NOTATION_PLAIN_NOTATION_H_

#include <cstddef>
#include <string_view>

namespace udcsplit {

// Where the fast path stops reading `notation`: std::string_view::npos when it passes it, which
// it does only when the full check would find nothing; else the first byte it leaves to the full
// check (rarer sign pairs, letters where a name cannot start, bytes beyond ASCII, ...), or the
// notation's size when its end does (an open bracket, a dangling sign).
size_t PlainNotationStop(std::string_view notation);

inline bool IsPlainValidNotation(std::string_view notation) {
  return PlainNotationStop(notation) == std::string_view::npos;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_PLAIN_NOTATION_H_
