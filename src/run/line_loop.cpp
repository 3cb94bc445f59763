// The line loop.
#include "run/line_loop.h"

#include "analysis/analyse_rest.h"
#include "base/text_rules.h"
#include "options/options.h"
#include "output/log.h"
#include "platform/console.h"
#include "platform/text_file_reader.h"
#include "run/polls.h"
#include "run/run_text.h"

namespace udcsplit {
namespace {

using namespace run_text;

void ReadAndLogLine(RunState& s, CounterForm& lineNumberForm) {
  ++s.lineNumber;
  s.inputFile->ReadLine(s.rest);
  LogLine(s, kBlockStart, kCrLf, kLineNumber, lineNumberForm.Of(s.lineNumber));
  LogLine(s, s.rest);
  s.eofValue = s.inputFile->AtEnd() ? -1 : 0;
  LogNumber(s, kEofValue, s.eofValue);
}

}  // namespace

void AnalyseLine(RunState& s) {
  if (s.idWidth == 0) {
    const size_t space = s.rest.view().find(' ');
    s.idWidth = space == std::string::npos ? 0 : static_cast<int64_t>(space) + 1;
  }
  Assign(s.itemId, Left(s.rest, s.idWidth));
  KeepRight(s.rest, Length(s.rest) - s.idWidth);
  AnalyseRest(s);
}

LoopEnd RunLineLoop(RunState& s) {
  CounterForm lineNumberForm;
  for (;;) {
    if (s.inputFile->AtEnd()) {
      if (!s.options->batch) s.console->EndLine();
      LogLine(s, kNoMoreLines);
      return LoopEnd::kEndOfInput;
    }
    ReadAndLogLine(s, lineNumberForm);
    s.console->NoteProgress(s.lineNumber, s.inputFile->Position());
    if (!(s.startLine > static_cast<double>(s.lineNumber))) AnalyseLine(s);
    if (PollBetweenLines(s)) return LoopEnd::kStopped;
  }
}

}  // namespace udcsplit
