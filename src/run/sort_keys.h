// udcsplit --sort-key: the filing-order key of every notation of standard input, for scripts
// that sort notations as the UDC files them.
#ifndef UDCSPLIT_RUN_SORT_KEYS_H_
#define UDCSPLIT_RUN_SORT_KEYS_H_

#include "platform/console.h"
#include "platform/files.h"

namespace udcsplit {

// Reads one notation a line from standard input (`fileSystem`'s "-"; a line ends with LF, or
// CR LF) and writes "notation<TAB>key" and LF for each on standard output, the notation as it
// was read. Returns 0, or 1 after writing on `console` why reading or writing failed; refuses
// a terminal (a `console` that sees keys) with the status of a usage error.
int RunSortKeys(Console& console, FileSystem& fileSystem);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_SORT_KEYS_H_
