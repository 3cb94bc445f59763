// One fuzzed MARC input through the MARC line source, the line loop and the analysis, with the
// records written back and the table, on in-memory files; and the checks that hold for any
// input: the run reaches the end of its input (a damaged record is skipped, never an error),
// every log line ends with CR LF, the table has one row per record written, and when no field
// was rewritten the records written back are the input byte for byte.
#ifndef UDCSPLIT_FUZZ_MARC_CHECK_H_
#define UDCSPLIT_FUZZ_MARC_CHECK_H_

#include <string>
#include <string_view>

namespace udcsplit::fuzzing {

// The first byte chooses how the rest is read: its low two bits 0 by content, 1 as ISO 2709,
// 2 as MARCXML, 3 by content with the 675 field forced. Empty when every check holds, else
// what went wrong.
std::string CheckMarcInput(std::string_view bytes);

}  // namespace udcsplit::fuzzing

#endif  // UDCSPLIT_FUZZ_MARC_CHECK_H_
