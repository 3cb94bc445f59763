// The start-up dialog.
#include "run/dialog.h"

#include <array>

#include "base/options.h"
#include "base/run_error.h"
#include "base/run_exits.h"
#include "output/log.h"
#include "output/log_text.h"
#include "run/answer.h"
#include "run/run_text.h"

namespace udcsplit {

using namespace run_text;

// Only a line ended with Enter comes back as an answer. An interrupt or a pending signal leaves by
// exception, so AskQuestions needs no check of its own and stops in the middle of its questions.
std::string ReadAnswer(Console& console) {
  std::string line;
  switch (console.ReadLine(line)) {
    case ReadOutcome::kEnter:
      break;
    case ReadOutcome::kInterrupt:
      throw OperatorAbort{};
    case ReadOutcome::kSignal:
      throw SignalExit{console.PendingSignal()};
  }
  return TakeAnswer(line);
}

bool AskQuestions(Console& console, RunConfig& config) {
  console.ClearScreen();
  console.EndLine();
  console.Write(kTitle);
  console.EndLine();
  console.EndLine();
  console.EndLine();
  // Paired with kQuestions by index: answer k goes to fields[k], so both must keep the same order
  // and kQuestions may not outgrow these six entries.
  const std::array<std::string*, 6> fields = {&config.prefixMark,  &config.inputFileName,
                                              &config.okFileName,  &config.problemsFileName,
                                              &config.logFileName, &config.startLineText};
  for (size_t k = 0; k < kQuestions.size(); ++k) {
    if (k > 0) console.EndLine();
    console.Write(kQuestions[k].prompt);
    std::string answer = ReadAnswer(console);
    // Tested before the store and for every question, so "0" can't be given as a value, not even
    // for the start line. Answers already stored stay in `config`.
    if (answer == "0") return false;
    *fields[k] = answer.empty() ? std::string(kQuestions[k].defaultAnswer) : std::move(answer);
  }
  // Converted after the loop, so a default start line takes the same path as a typed one.
  config.startLine = StartLineValue(config.startLineText);
  console.EndLine();
  console.Write(kOpening);
  console.EndLine();
  // On the screen before the first open, which may wait (for a FIFO's writer, say).
  console.Flush();
  return true;
}

void TakeOptions(RunConfig& config) {
  const Options& options = *config.options;
  config.prefixMark = options.prefix;
  config.inputFileName = options.input;
  config.okFileName = options.ok;
  config.problemsFileName = options.problems;
  config.logFileName = options.log;
  config.startLineText = std::to_string(options.startLine);
  config.startLine = static_cast<double>(options.startLine);
}

std::string StartRun(Console& console, const RunConfig& config, const RecordSinks& out,
                     Clock& clock, bool noJournal) {
  // One reading supplies both date and time, so the stamp can't mix two moments around midnight.
  const Clock::Reading now = clock.Now();
  std::string stamp = now.date + " - " + now.time;
  LogLine(out, log_text::kBlockStart);
  LogLine(out, stamp);
  if (noJournal) LogLine(out, log_text::kNoJournal);
  // The log header is already written here, so batch runs have it too and skip only the console
  // output.
  if (config.options->batch) return stamp;
  console.EndLine();
  console.Write(kReading);
  console.EndLine();
  console.EndLine();
  // The operator sees that the run has begun, and how to stop it, while it runs.
  console.Flush();
  return stamp;
}

}  // namespace udcsplit
