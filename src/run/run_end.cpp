// Summary, error report and exit prompt.
#include "run/run_end.h"

#include "base/options.h"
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

void EndRun(Console& console, const RunConfig& config, RunFiles& files, const ReportedEnd& end) {
  files.CloseAll();
  files.WriteReport(end);
  const bool interrupted = end.ending == RunEnding::kStopped;
  // In batch mode the summary is its lines alone, without the dialog's empty lines around it;
  // --quiet leaves out all of it for a run that reached the end of its input.
  const bool dialog = !config.options->batch;
  if (config.options->quiet && !interrupted) return;
  if (interrupted) {
    if (dialog) console.EndLine();
    WriteLine(console, kInterrupted, FormatNumber(end.linesRead));
    WriteLine(console, kWriteItDown);
  }
  WriteLine(console, kSuccess);
  WriteLine(console, kOkFile, config.okFileName);
  WriteLine(console, kProblemsFile, config.problemsFileName);
  WriteLine(console, kLogFile, config.logFileName);
  const RunFiles::MarcCounts counts = files.marcCounts();
  if (counts.marcInput) {
    WriteLine(console, Translate(kSkippedRecords), FormatNumber(counts.skippedRecords));
  }
  if (counts.marcOut) {
    WriteLine(console, Translate(kRewrittenFields), FormatNumber(counts.rewrittenFields));
    WriteLine(console, Translate(kUnchangedFields), FormatNumber(counts.unchangedFields));
    // Why fields that were split cleanly were left all the same, reason by reason.
    for (size_t k = 1; k < counts.keptFields.size(); ++k) {
      if (counts.keptFields[k] == 0) continue;
      WriteLine(console, Translate(marc::kKeptTexts[k].summary),
                FormatNumber(counts.keptFields[k]));
    }
  }
  if (dialog) {
    console.EndLine();
    console.EndLine();
  }
}

void ShowErrorReport(Console& console, int errorNumber, std::string_view locationLabel,
                     int64_t lineNumber) {
  WriteLine(console, kErrorNumber, FormatNumber(errorNumber));
  WriteLine(console, kErrorPlace, locationLabel);
  WriteLine(console, kErrorLine, FormatNumber(lineNumber));
}

void ShowExitPrompt(Console& console) {
  console.EndLine();
  console.Write(kExitPrompt);
  ReadAnswer(console);
  console.EndLine();
  console.Flush();
}

}  // namespace udcsplit
