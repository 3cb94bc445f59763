// The three ways a run ends, and the exit prompt that all of them reach.
#ifndef UDCSPLIT_RUN_RUN_END_H_
#define UDCSPLIT_RUN_RUN_END_H_

#include "base/run_state.h"
#include "run/run_files.h"

namespace udcsplit {

// Closes the four files, then shows the summary: the interruption lines when the operator
// stopped the run, then the success line and the three file names (with --quiet, only the
// interruption's). A failed close is thrown as RunError before any of it is shown, so a failed
// run never reports success.
void EndRun(RunState& s, RunFiles& files);

// Shows the error number, `locationLabel` and `lineNumber`.
void ShowErrorReport(RunState& s, int errorNumber);

// Shows the exit prompt and waits for Enter. Ctrl-C throws OperatorAbort; a signal, SignalExit.
void ShowExitPrompt(RunState& s);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_END_H_
