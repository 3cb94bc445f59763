// The line loop on one thread.
#include "loop/line_loop.h"

#include "base/run_exits.h"
#include "input/text_line_reader.h"
#include "loop/line_block.h"
#include "loop/loop_text.h"
#include "loop/polls.h"
#include "output/log.h"
#include "output/log_text.h"

namespace udcsplit {
namespace {

// The steps take the input by its own type: for the text reader, the common case, its calls
// are then inlined as they were before the input could be MARC records.
template <typename Source>
void ReadAndLogLine(LineState& s, Source& input, CounterForm& lineNumberForm) {
  ++s.lineNumber;
  try {
    input.ReadLine(s.rest);
  } catch (const SignalExit&) {
    // The wait for the line's bytes ended: the line was never read.
    --s.lineNumber;
    throw;
  }
  LogLineBlockStart(s, lineNumberForm);
  LogEofValue(s, input.AtEnd() ? -1 : 0);
}

// The source's notes (records it could not read) go between the line blocks, in input order.
template <typename Source>
void LogNotes(const RecordSinks& out, Source& input) {
  for (std::string_view note = input.TakeNote(); !note.empty(); note = input.TakeNote()) {
    LogLine(out, note);
  }
}

template <typename Source>
LoopEnd Loop(const LoopRun& run, LineState& s, Source& input) {
  CounterForm lineNumberForm;
  for (;;) {
    const bool atEnd = input.AtEnd();
    LogNotes(s.out, input);
    if (atEnd) {
      EndOfInput(run, s.out);
      return LoopEnd::kEndOfInput;
    }
    ReadAndLogLine(s, input, lineNumberForm);
    run.console.NoteProgress(s.lineNumber, input.Position());
    if (run.config.Analyses(s.lineNumber)) CutAndAnalyseLine(s, input.LineIdWidth());
    // The step between two lines, also for a note of the journal that fails to put the files on
    // the disk.
    s.locationLabel = loop_text::kPollLabel;
    run.lineEnds.Mark(s.lineNumber);
    if (PollBetweenLines(run.console)) return LoopEnd::kStopped;
  }
}

}  // namespace

void LogInputNotes(const LoopRun& run, const RecordSinks& out) { LogNotes(out, run.input); }

void EndOfInput(const LoopRun& run, const RecordSinks& out) {
  if (!run.config.options->batch) run.console.EndLine();
  LogLine(out, log_text::kNoMoreLines);
}

LoopEnd RunLineLoop(const LoopRun& run, LineState& s) {
  if (TextLineReader* text = TextLineReader::Of(run.input)) return Loop(run, s, *text);
  return Loop(run, s, run.input);
}

}  // namespace udcsplit
