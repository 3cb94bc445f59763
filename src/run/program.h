// The whole program, from the first question to the exit prompt, on the console, clock and file
// system it is given.
#ifndef UDCSPLIT_RUN_PROGRAM_H_
#define UDCSPLIT_RUN_PROGRAM_H_

#include "base/exit_status.h"
#include "base/options.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "recovery/recovery.h"

namespace udcsplit {

// Runs the program and returns its exit status: the dialog, or with `options.batch` the run the
// options describe, which ends without the exit prompt.
int RunProgram(Console& console, Clock& clock, FileSystem& fileSystem,
               const Options& options = Options{});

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
