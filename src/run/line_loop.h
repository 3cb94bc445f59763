// The line loop: reads every input line, logs its line block, and analyses the lines from the
// start line on, polling the keyboard after every line.
#ifndef UDCSPLIT_RUN_LINE_LOOP_H_
#define UDCSPLIT_RUN_LINE_LOOP_H_

#include <cstdint>
#include <string_view>

#include "base/run_state.h"
#include "output/number_format.h"

namespace udcsplit {

enum class LoopEnd { kEndOfInput, kStopped };

// REQUIRES: the four files open in `s`. Returns at the end of the input (after logging it) or
// when a key stopped the run between lines. A key during a scan throws ImmediateExit.
LoopEnd RunLineLoop(RunState& s);

// The id width in force after the analysed line `line`: `idWidth` once it is above 0, else the
// position of the line's first space (0 when it has none).
int64_t IdWidthAfter(int64_t idWidth, std::string_view line);

// Lines 1 to 3 of the log's block for the line in `rest`, numbered `lineNumber`.
void LogLineBlockStart(RunState& s, CounterForm& lineNumberForm);
// Line 4 of the block: `eofValue`.
void LogEofValue(RunState& s);

// The lines that the input has for the log now (records it could not read, say).
void LogInputNotes(RunState& s);

// The end of the input: the console's empty line (not in batch mode) and the log's last line.
void EndOfInput(RunState& s);

// Cuts the line in `rest` at `ownIdWidth` when it is above 0 (a MARC field, cut at its own
// record's id), else at the run's one id width, which the first analysed line with a space fixes;
// then analyses it. A line shorter than the width is error 5.
void CutAndAnalyseLine(RunState& s, int64_t ownIdWidth);

// Splits the line in `rest` into `itemId` and `rest` (fixing `idWidth` on the first analysed
// line with a space), then analyses it. A line shorter than `idWidth` is error 5.
void AnalyseLine(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_LINE_LOOP_H_
