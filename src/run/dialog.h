// The start-up dialog: title, the six questions, and the start messages around opening the files.
#ifndef UDCSPLIT_RUN_DIALOG_H_
#define UDCSPLIT_RUN_DIALOG_H_

#include <string>

#include "base/run_config.h"
#include "output/record_sinks.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace udcsplit {

// Shows the title and asks the six questions, storing each answer (or its default) in `config`,
// and `startLine`. Returns false when an answer was "0": nothing else is asked and no file is
// touched. Ctrl-C throws OperatorAbort; a signal, SignalExit.
bool AskQuestions(Console& console, RunConfig& config);

// Batch mode: takes the six answers, and `startLine`, from the options, as they are: nothing is
// asked and nothing written.
void TakeOptions(RunConfig& config);

// Reads one answer line at the console and takes the answer from it.
std::string ReadAnswer(Console& console);

// After the files are open: the log header (the run stamp, and the line that says so when the
// run keeps no journal) and, in the dialog, the start message. Returns the run stamp as the log
// has it.
std::string StartRun(Console& console, const RunConfig& config, const RecordSinks& out,
                     Clock& clock, bool noJournal);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_DIALOG_H_
