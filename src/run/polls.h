// The keyboard poll of the line loop, after every line.
//
// It tells the line loop whether the operator stopped the run. A pending SIGTERM or SIGHUP is
// thrown as SignalExit. The poll inside a scan belongs to the analysis (analysis/scan_poll).
#ifndef UDCSPLIT_RUN_POLLS_H_
#define UDCSPLIT_RUN_POLLS_H_

#include <string_view>

#include "base/run_state.h"

namespace udcsplit {

inline constexpr std::string_view kPollLabel = "megszakit\xf3 szubrutin";

// Sets `locationLabel`; returns true (and sets `interrupted`) when a key was waiting.
bool PollBetweenLines(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_POLLS_H_
