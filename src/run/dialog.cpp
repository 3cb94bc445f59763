// The start-up dialog.
#include "run/dialog.h"

#include <array>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "options/options.h"
#include "output/log.h"
#include "platform/console.h"
#include "run/answer.h"
#include "run/run_text.h"

namespace udcsplit {

using namespace run_text;

std::string ReadAnswer(RunState& s) {
  std::string line;
  switch (s.console->ReadLine(line)) {
    case ReadOutcome::kEnter:
      break;
    case ReadOutcome::kInterrupt:
      throw OperatorAbort{};
    case ReadOutcome::kSignal:
      throw SignalExit{s.console->PendingSignal()};
  }
  return TakeAnswer(line);
}

bool AskQuestions(RunState& s) {
  Console& console = *s.console;
  s.locationLabel = kStartLabel;
  console.ClearScreen();
  console.EndLine();
  console.Write(kTitle);
  console.EndLine();
  console.EndLine();
  console.EndLine();
  const std::array<std::string*, 6> fields = {&s.prefixMark,  &s.inputFileName,
                                              &s.okFileName,  &s.problemsFileName,
                                              &s.logFileName, &s.startLineText};
  for (size_t k = 0; k < kQuestions.size(); ++k) {
    if (k > 0) console.EndLine();
    console.Write(kQuestions[k].prompt);
    std::string answer = ReadAnswer(s);
    if (answer == "0") return false;
    *fields[k] = answer.empty() ? std::string(kQuestions[k].defaultAnswer) : std::move(answer);
  }
  s.startLine = StartLineValue(s.startLineText);
  console.EndLine();
  console.Write(kOpening);
  console.EndLine();
  // On the screen before the first open, which may wait (for a FIFO's writer, say).
  console.Flush();
  return true;
}

void TakeOptions(RunState& s) {
  const Options& options = *s.options;
  s.locationLabel = kStartLabel;
  s.prefixMark = options.prefix;
  s.inputFileName = options.input;
  s.okFileName = options.ok;
  s.problemsFileName = options.problems;
  s.logFileName = options.log;
  s.startLineText = std::to_string(options.startLine);
  s.startLine = static_cast<double>(options.startLine);
}

void StartRun(RunState& s, Clock& clock) {
  const Clock::Reading now = clock.Now();
  s.runStamp = now.date + " - " + now.time;
  LogLine(s, kBlockStart);
  LogLine(s, s.runStamp);
  if (s.options->batch) return;
  s.console->EndLine();
  s.console->Write(kReading);
  s.console->EndLine();
  s.console->EndLine();
  // The operator sees that the run has begun, and how to stop it, while it runs.
  s.console->Flush();
}

}  // namespace udcsplit
