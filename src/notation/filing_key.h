// The filing-order key of a UDC notation: a byte string whose byte order (memcmp, `LC_ALL=C
// sort`, a database's binary collation) is the order in which the UDC files notations, so that
// any program that sorts strings shelves them as the UDC does. Includes only notation/.
//
// The order, for one number: its + compounds first, then its / ranges (a wider range before a
// narrower one, 523.41/.43 before 523.41/.42), the number alone, then with :, ::, as the first
// number of a [..] subgroup, with =..., (0...), (1/9), (=...), "...", *, A/Z, .00, -0, the
// special auxiliaries -1/-9, .01/.09 and ', and only then its own subdivisions. Numbers compare
// as decimal fractions (6 < 62 < 621 < 621.3 < 622 < 63, 004.8 < 01); the points for legibility
// count for nothing. An independent auxiliary cited first files before every main number, in the
// same order (=, (0, (1/9, (=, "), and an intercalated one groups what follows it:
// 622(410) < 622(410).333 < 622(410).34 < 622(430). Inside the brackets of an auxiliary the same
// rules hold.
//
// The alphabet: the key is printable ASCII, no blank, quote, comma or backslash, so that it
// stands in TSV, CSV and JSON as it is. Each element of the notation is "!" and a capital letter
// for its kind (A for +, B for /, C for the end of a number, a bracket or the notation, D for :,
// E ::, F [, G =, H (0, I (1/9), J (=, K ", L *, M A/Z, N .00, O -0, P -1/-9, Q .01/.09, R ',
// S for digits that go on after an intercalated auxiliary), then its digits 0-9 (a number's own
// digits have no mark before them). The end of a range has its digits as 9 minus each, so that
// a wider range comes first. The words of A/Z and * are capital letters and digits, their other
// ASCII characters left out; a Latin letter with a diacritic is its base letter (Jičín as JICIN),
// any other byte from 0x80 up is "~" and its two hex digits, after every letter.
#ifndef UDCSPLIT_NOTATION_FILING_KEY_H_
#define UDCSPLIT_NOTATION_FILING_KEY_H_

#include <string>
#include <string_view>

#include "notation/notation_scan.h"

namespace udcsplit {

// Sets `key` to the filing-order key of `notation`. Any bytes are taken: a notation that breaks
// the syntax still gets a key as near its valid neighbours as its signs allow (see
// notation/notation_scan.h). An empty or blank notation has the empty key, which files first.
// `key` keeps its storage, so a caller that passes the same string again allocates nothing.
void FilingKey(std::string_view notation, std::string& key);

// Appends the key's bytes of one element of a scan: FilingKey is these of every element, for a
// caller that scans the notation for its own ends too (the facet paths).
void AppendFilingKey(const Element& element, std::string& key);

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_FILING_KEY_H_
