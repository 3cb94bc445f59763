// The three ways a run ends, and the exit prompt that all of them reach.
#ifndef UDCSPLIT_RUN_RUN_END_H_
#define UDCSPLIT_RUN_RUN_END_H_

#include <cstdint>
#include <string_view>

#include "base/run_config.h"
#include "platform/console.h"
#include "run/run_files.h"
#include "run/run_report.h"

namespace udcsplit {

// Closes the files and writes the report (when one is asked for), then shows the summary: the
// interruption lines when the operator stopped the run (`end` kStopped, after its `linesRead`),
// then the success line and the three file names (with --quiet, only the interruption's). A
// failed close or report is thrown as RunError before any of it is shown, so a failed run never
// reports success.
void EndRun(Console& console, const RunConfig& config, RunFiles& files, const ReportedEnd& end);

// Shows the error number, the step it happened in and the last line read.
void ShowErrorReport(Console& console, int errorNumber, std::string_view locationLabel,
                     int64_t lineNumber);

// Shows the exit prompt and waits for Enter. Ctrl-C throws OperatorAbort; a signal, SignalExit.
void ShowExitPrompt(Console& console);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_END_H_
