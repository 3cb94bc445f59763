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

// Whether the log's last whole line is the one that says the input has no more lines.
bool EndsAtTheInputsEnd(Opened& log);

// Whether the log's last line block wrote records, and the last record the log names for each
// file is that file's last line (a file the log names none for holding none): then the log and
// the files end together, after the log's last line.
bool EndsWithTheRecordFiles(Opened& log, Opened& ok, Opened& problems);

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LOG_SCAN_H_
