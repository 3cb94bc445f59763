// Summary, error report and exit prompt.
#include "run/run_end.h"

#include "options/option_table.h"
#include "options/options.h"
#include "output/number_format.h"
#include "platform/console.h"
#include "platform/translation.h"
#include "run/dialog.h"
#include "run/run_text.h"

namespace udcsplit {

using namespace run_text;

namespace {

// The summary's lines for MARC input and for the records written back. Unlike the texts of
// run_text.h these are new: English here, translated where they are shown.
constexpr const char* kSkippedRecords = N_("Unreadable records skipped: ");
constexpr const char* kRewrittenFields = N_("UDC fields written back split: ");
constexpr const char* kUnchangedFields = N_("UDC fields left as they were: ");

void WriteLine(Console& console, std::string_view label, std::string_view value = {}) {
  console.Write(label);
  console.Write(value);
  console.EndLine();
}

}  // namespace

void EndRun(RunState& s, RunFiles& files) {
  files.CloseAll();
  Console& console = *s.console;
  // In batch mode the summary is its lines alone, without the dialog's empty lines around it;
  // --quiet leaves out all of it for a run that reached the end of its input.
  const bool dialog = !s.options->batch;
  if (s.options->quiet && !s.interrupted) return;
  if (s.interrupted) {
    if (dialog) console.EndLine();
    WriteLine(console, kInterrupted, FormatNumber(s.lineNumber));
    WriteLine(console, kWriteItDown);
  }
  WriteLine(console, kSuccess);
  WriteLine(console, kOkFile, s.okFileName);
  WriteLine(console, kProblemsFile, s.problemsFileName);
  WriteLine(console, kLogFile, s.logFileName);
  const RunFiles::MarcCounts counts = files.marcCounts();
  if (counts.marcInput) {
    WriteLine(console, Translate(kSkippedRecords), FormatNumber(counts.skippedRecords));
  }
  if (counts.marcOut) {
    WriteLine(console, Translate(kRewrittenFields), FormatNumber(counts.rewrittenFields));
    WriteLine(console, Translate(kUnchangedFields), FormatNumber(counts.unchangedFields));
  }
  if (dialog) {
    console.EndLine();
    console.EndLine();
  }
}

void ShowErrorReport(RunState& s, int errorNumber) {
  WriteLine(*s.console, kErrorNumber, FormatNumber(errorNumber));
  WriteLine(*s.console, kErrorPlace, s.locationLabel);
  WriteLine(*s.console, kErrorLine, FormatNumber(s.lineNumber));
}

void ShowExitPrompt(RunState& s) {
  s.console->EndLine();
  s.console->Write(kExitPrompt);
  ReadAnswer(s);
  s.console->EndLine();
  s.console->Flush();
}

}  // namespace udcsplit
