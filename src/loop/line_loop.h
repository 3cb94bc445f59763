// The line loop on one thread: reads every input line, logs its line block, and analyses the
// lines from the start line on, polling the keyboard after every line.
#ifndef UDCSPLIT_LOOP_LINE_LOOP_H_
#define UDCSPLIT_LOOP_LINE_LOOP_H_

#include "analysis/line_state.h"
#include "base/line_source.h"
#include "base/run_config.h"
#include "platform/console.h"
#include "recovery/line_ends.h"

namespace udcsplit {

enum class LoopEnd { kEndOfInput, kStopped };

// What a line loop works with beside the state of its lines: the run's settings, the console,
// the input, and the keeper of the line ends. The analysis writes to the sinks of the lines'
// state, which are the run's own streams on one thread.
struct LoopRun {
  const RunConfig& config;
  Console& console;
  LineSource& input;
  LineEnds& lineEnds;
};

// REQUIRES: `s` set up for the run (config, console, the run's sinks). Returns at the end of the
// input (after logging it) or when a key stopped the run between lines; `s.lineNumber` is then
// the last line read. A key during a scan throws ImmediateExit.
LoopEnd RunLineLoop(const LoopRun& run, LineState& s);

// The lines that the input has for the log now (records it could not read, say).
void LogInputNotes(const LoopRun& run, const RecordSinks& out);

// The end of the input: the console's empty line (not in batch mode) and the log's last line.
void EndOfInput(const LoopRun& run, const RecordSinks& out);

}  // namespace udcsplit

#endif  // UDCSPLIT_LOOP_LINE_LOOP_H_
