// The syntax check's fast path: most notations of a catalogue are plain ASCII digits and the
// UDC's signs in the usual order, and have nothing to find. One walk of their bytes with a table
// of which sign may follow which tells them apart from all the rest, which the full check reads.
#ifndef UDCSPLIT_NOTATION_PLAIN_NOTATION_H_
#define UDCSPLIT_NOTATION_PLAIN_NOTATION_H_

#include <string_view>

namespace udcsplit {

// True only when the full check would find nothing in `notation`; false for anything it is not
// sure of (letters, blanks, bytes beyond ASCII, rarer sign pairs), whatever the full check finds.
bool IsPlainValidNotation(std::string_view notation);

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_PLAIN_NOTATION_H_
