// The line loop: reads every input line, logs its line block, and analyses the lines from the
// start line on, polling the keyboard after every line.
#ifndef UDCSPLIT_RUN_LINE_LOOP_H_
#define UDCSPLIT_RUN_LINE_LOOP_H_

#include <cstdint>
#include <string_view>

#include "analysis/analyse_rest.h"
#include "base/record_tap.h"
#include "base/run_state.h"
#include "base/text_rules.h"
#include "output/log.h"
#include "output/number_format.h"
#include "run/run_text.h"

namespace udcsplit {

enum class LoopEnd { kEndOfInput, kStopped };

// REQUIRES: the four files open in `s`. Returns at the end of the input (after logging it) or
// when a key stopped the run between lines. A key during a scan throws ImmediateExit.
LoopEnd RunLineLoop(RunState& s);

// The steps of a line that the loop on one thread and the analysis threads of the loop on
// several share. They are inline, so that each loop keeps them in its own body.

// The id width in force after the analysed line `line`: `idWidth` once it is above 0, else the
// position of the line's first space (0 when it has none).
inline int64_t IdWidthAfter(int64_t idWidth, std::string_view line) {
  if (idWidth != 0) return idWidth;
  const size_t space = line.find(' ');
  return space == std::string_view::npos ? 0 : static_cast<int64_t>(space) + 1;
}

// Lines 1 to 3 of the log's block for the line in `rest`, numbered `lineNumber`.
inline void LogLineBlockStart(RunState& s, CounterForm& lineNumberForm) {
  LogLine(s, run_text::kBlockStart, kCrLf, run_text::kLineNumber, lineNumberForm.Of(s.lineNumber));
  LogLine(s, s.rest);
}
// Line 4 of the block: `eofValue`.
inline void LogEofValue(RunState& s) { LogNumber(s, run_text::kEofValue, s.eofValue); }

// Line `line` is finished and ends where the three writers of `s` stand now: `lineEnd` says so,
// and the journal is told when enough has gone to the files since its last note.
void MarkLineEnd(RunState& s, int64_t line);

// The lines that the input has for the log now (records it could not read, say).
void LogInputNotes(RunState& s);

// The end of the input: the console's empty line (not in batch mode) and the log's last line.
void EndOfInput(RunState& s);

// Cuts the line in `rest` at `ownIdWidth` when it is above 0 (a MARC field, cut at its own
// record's id), else at the run's one id width, which the first analysed line with a space fixes;
// then analyses it. A line shorter than the width is error 5.
inline void CutAndAnalyseLine(RunState& s, int64_t ownIdWidth) {
  s.idWidth = ownIdWidth > 0 ? ownIdWidth : IdWidthAfter(s.idWidth, s.rest);
  Assign(s.itemId, Left(s.rest, s.idWidth));
  KeepRight(s.rest, Length(s.rest) - s.idWidth);
  if (s.recordTap != nullptr) s.recordTap->LineStarts(s);
  AnalyseRest(s);
}

// Splits the line in `rest` into `itemId` and `rest` (fixing `idWidth` on the first analysed
// line with a space), then analyses it. A line shorter than `idWidth` is error 5.
void AnalyseLine(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_LINE_LOOP_H_
