// The line loop: reads every input line, logs its line block, and analyses the lines from the
// start line on, polling the keyboard after every line.
#ifndef UDCSPLIT_RUN_LINE_LOOP_H_
#define UDCSPLIT_RUN_LINE_LOOP_H_

#include "base/run_state.h"

namespace udcsplit {

enum class LoopEnd { kEndOfInput, kStopped };

// REQUIRES: the four files open in `s`. Returns at the end of the input (after logging it) or
// when a key stopped the run between lines. A key during a scan throws ImmediateExit.
LoopEnd RunLineLoop(RunState& s);

// Splits the line in `rest` into `itemId` and `rest` (fixing `idWidth` on the first analysed
// line with a space), then analyses it. A line shorter than `idWidth` is error 5.
void AnalyseLine(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_LINE_LOOP_H_
