// The whole program, from the first question to the exit prompt, on the console, clock and file
// system it is given.
#ifndef UDCSPLIT_RUN_PROGRAM_H_
#define UDCSPLIT_RUN_PROGRAM_H_

#include "base/exit_status.h"
#include "base/options.h"
#include "options/command_line.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "recovery/recovery.h"

namespace udcsplit {

// Runs the program and returns its exit status: the dialog, or with `options.batch` the run the
// options describe, which ends without the exit prompt.
int RunProgram(Console& console, Clock& clock, FileSystem& fileSystem,
               const Options& options = Options{});

// The end of a run in a console window made for it alone, which would close with the program:
// the dialog's exit prompt, waited on as the dialog waits. Returns `status`, or the status of a
// signal or Ctrl-C that ends the wait.
int WaitAtTheEnd(Console& console, int status);

// Files dropped onto udcsplit.exe (`line`, the command line of `files` input files and no
// option): one is a batch run as the command line makes it, any other count a message; either
// ends with WaitAtTheEnd. Returns the exit status.
int RunDroppedFiles(Console& console, Clock& clock, FileSystem& fileSystem, const CommandLine& line,
                    int files);

// Recovers the output files named in `names` (recovery/recovery) and shows what it did; returns
// 0, or kStatusError when it failed, refused, or could not show what it did.
int RunRecovery(Console& console, FileSystem& fileSystem, const RecoveryNames& names);

// Recovers the files of the run whose journal stands beside the log `logName`, then goes on with
// that run in batch mode from the line after the last one they hold, as the journal's command
// line describes it; returns the run's status, or kStatusError where recovery refuses or fails
// (changing nothing then). Without a journal there is nothing to resume: it says so and returns
// 0.
int RunResume(Console& console, Clock& clock, FileSystem& fileSystem, const std::string& logName);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_PROGRAM_H_
