// The poll between lines: what a waiting key, or a signal, does to the run.
#include "loop/polls.h"

#include "analysis/scan_poll.h"

namespace udcsplit {

bool PollBetweenLines(Console& console) { return console.Attention() && TakeWaitingKey(console); }

}  // namespace udcsplit
