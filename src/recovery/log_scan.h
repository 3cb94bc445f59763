// What recovery reads of the log's own format: its last line block, and whether its last run said
// at its start that it kept no journal.
#ifndef UDCSPLIT_RECOVERY_LOG_SCAN_H_
#define UDCSPLIT_RECOVERY_LOG_SCAN_H_

#include <cstdint>

#include "recovery/recovery_files.h"

namespace udcsplit {

// The number of the last line block in the log, 0 when it has none.
int64_t LastLoggedLine(Opened& log);

// Whether the last run that wrote the log said at its start that it kept no journal: its header
// (a line of three spaces and the run stamp, which begins with a digit, where a line block has
// its line number) is followed by that line.
bool LastRunKeptNoJournal(Opened& log);

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LOG_SCAN_H_
