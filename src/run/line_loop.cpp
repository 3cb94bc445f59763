// The line loop.
#include "run/line_loop.h"

#include <algorithm>

#include "analysis/analyse_rest.h"
#include "base/line_source.h"
#include "base/text_rules.h"
#include "options/options.h"
#include "output/journal.h"
#include "output/log.h"
#include "platform/console.h"
#include "platform/text_file_reader.h"
#include "run/polls.h"
#include "run/run_text.h"

namespace udcsplit {
namespace {

using namespace run_text;

// The steps take the input by its own type: for the text reader, the common case, its calls
// are then inlined as they were before the input could be MARC records.
template <typename Source>
void ReadAndLogLine(RunState& s, Source& input, CounterForm& lineNumberForm) {
  ++s.lineNumber;
  input.ReadLine(s.rest);
  LogLineBlockStart(s, lineNumberForm);
  s.eofValue = input.AtEnd() ? -1 : 0;
  LogEofValue(s);
}

// The source's notes (records it could not read) go between the line blocks, in input order.
template <typename Source>
void LogNotes(RunState& s, Source& input) {
  for (std::string_view note = input.TakeNote(); !note.empty(); note = input.TakeNote()) {
    LogLine(s, note);
  }
}

// The journal gets a note once the writers have handed this many bytes to the system since the
// last one. A note is one small write that grows the journal, which costs the system about as
// much as a whole buffer of the log: a note at every hand-over made a run a tenth slower. Spaced
// so, a run makes a note for about every 12,000 lines, and recovery redoes at most that many
// lines more than the files make it redo anyway.
constexpr uint64_t kJournalStep = uint64_t{8} << 20;

template <typename Source>
void CutAndAnalyse(RunState& s, Source& input) {
  CutAndAnalyseLine(s, input.LineIdWidth());
}

template <typename Source>
LoopEnd Loop(RunState& s, Source& input) {
  CounterForm lineNumberForm;
  for (;;) {
    const bool atEnd = input.AtEnd();
    LogNotes(s, input);
    if (atEnd) {
      EndOfInput(s);
      return LoopEnd::kEndOfInput;
    }
    ReadAndLogLine(s, input, lineNumberForm);
    s.console->NoteProgress(s.lineNumber, input.Position());
    if (!(s.startLine > static_cast<double>(s.lineNumber))) CutAndAnalyse(s, input);
    MarkLineEnd(s, s.lineNumber);
    if (PollBetweenLines(s)) return LoopEnd::kStopped;
  }
}

}  // namespace

void MarkLineEnd(RunState& s, int64_t line) {
  s.lineEnd = {std::max(line, s.lineBeforeStart), s.okFile->Position(), s.problemsFile->Position(),
               s.logFile->Position()};
  const uint64_t handedOver =
      s.okFile->HandedOver() + s.problemsFile->HandedOver() + s.logFile->HandedOver();
  if (handedOver - s.handedOverAtNote < kJournalStep || s.journal == nullptr) return;
  s.handedOverAtNote = handedOver;
  s.journal->Note(s.lineEnd);
}

void LogInputNotes(RunState& s) { LogNotes(s, *s.inputFile); }

void EndOfInput(RunState& s) {
  if (!s.options->batch) s.console->EndLine();
  LogLine(s, kNoMoreLines);
}

void AnalyseLine(RunState& s) { CutAndAnalyse(s, *s.inputFile); }

LoopEnd RunLineLoop(RunState& s) {
  if (auto* text = dynamic_cast<TextFileReader*>(s.inputFile)) return Loop(s, *text);
  return Loop(s, *s.inputFile);
}

}  // namespace udcsplit
