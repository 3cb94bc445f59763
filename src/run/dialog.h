// The start-up dialog: title, the six questions, and the start messages around opening the files.
#ifndef UDCSPLIT_RUN_DIALOG_H_
#define UDCSPLIT_RUN_DIALOG_H_

#include <string>

#include "base/run_state.h"
#include "platform/clock.h"

namespace udcsplit {

// Sets `locationLabel` to "Start", shows the title and asks the six questions, storing each
// answer (or its default) in `s`, and `startLine`. Returns false when an answer was "0": nothing
// else is asked and no file is touched. Ctrl-C throws OperatorAbort; a signal, SignalExit.
bool AskQuestions(RunState& s);

// Batch mode: sets `locationLabel` to "Start" and takes the six answers, and `startLine`, from
// the options, as they are: nothing is asked and nothing written.
void TakeOptions(RunState& s);

// Reads one answer line at the console and takes the answer from it.
std::string ReadAnswer(RunState& s);

// After the files are open: the run stamp, the log header and, in the dialog, the start message.
void StartRun(RunState& s, Clock& clock);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_DIALOG_H_
