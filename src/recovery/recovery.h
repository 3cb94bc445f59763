// Recovery: takes the three output files back to the end of the last input line that all three
// hold whole, after a crash, a power cut or a stop that showed no summary, and tells the line to
// resume at.
//
// The journal beside the log (output/journal) holds where the files stood at the ends of lines.
// The latest of those notes that the files on disk reach is taken: a file's end that holds NUL
// bytes or a part line (what a power cut can leave) counts as not written. Each file is then cut
// to that note's offset. Without a journal the last run ended cleanly and nothing needs cutting;
// the line after the last line block of the log is the one to resume at. The files are locked
// as a run locks them: a run that still writes them is error 70.
#ifndef UDCSPLIT_RECOVERY_RECOVERY_H_
#define UDCSPLIT_RECOVERY_RECOVERY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"

namespace udcsplit {

struct RecoveryNames {
  std::string ok = "OK.TXT";
  std::string problems = "PROBLEMS.TXT";
  std::string log = "NAPLO.TXT";
};

struct RecoveryOutcome {
  enum class Kind {
    kNothingNeeded,  // the files end at the end of a line already
    kCut,            // at least one file was cut back
    kNoFit,          // no note of the journal fits the files: nothing was changed
  };
  struct Cut {
    std::string name;
    uint64_t from = 0;
    uint64_t to = 0;
  };
  Kind kind = Kind::kNothingNeeded;
  std::vector<Cut> cuts;
  int64_t lastLine = 0;  // the last input line the files hold whole
};

// Recovers the files named in `names`. Failures are thrown as RunError.
RecoveryOutcome RecoverFiles(FileSystem& fileSystem, const RecoveryNames& names);

// Writes what RecoverFiles did; its last line is the line to answer at "Kovetkezo sor:" (none
// for kNoFit). The texts are English, translated for the user.
void ShowRecovery(Console& console, const RecoveryNames& names, const RecoveryOutcome& outcome);
// Writes that recovery failed with `errorNumber`.
void ShowRecoveryFailure(Console& console, int errorNumber);

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_RECOVERY_H_
