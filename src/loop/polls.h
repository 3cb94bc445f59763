// The keyboard poll of the line loop, after every line.
//
// It tells the line loop whether the operator stopped the run. A pending SIGTERM or SIGHUP is
// thrown as SignalExit. The poll inside a scan belongs to the analysis (analysis/scan_poll).
#ifndef UDCSPLIT_LOOP_POLLS_H_
#define UDCSPLIT_LOOP_POLLS_H_

#include "platform/console.h"

namespace udcsplit {

// True when a key was waiting (and takes it).
bool PollBetweenLines(Console& console);

}  // namespace udcsplit

#endif  // UDCSPLIT_LOOP_POLLS_H_
