// Recovery: takes the output files back to the end of the last input line that all of them hold
// whole, after a crash, a power cut or a stop that showed no summary, and tells the line to
// resume at.
//
// The journal beside the log (recovery/journal) names the files of its run and where they stood
// at the ends of lines; every note it holds names bytes that were on the disk when it was
// written. Recovery first makes sure the files it is given are the journal's files (their
// identity, not only their names), then takes the latest note that the files on disk reach: a
// file's end that holds NUL bytes or a part line (what a power cut can leave) counts as not
// written. Each file is then cut to that note's offset, and the journal is left with that one
// note, marked as recovered. Wherever it cannot be sure (a journal that cannot be read, files
// that are not the journal's, no note that the files reach, a run that kept no journal) it
// refuses and changes nothing: it never names a line whose resume would lose or repeat records.
// Without a journal the last run ended cleanly, or kept none, and nothing is cut; a line to resume
// at is named only where the files alone make it sure: the log ends where its run read the whole
// input, or the files hold nothing yet. The files are locked as a run locks them:
// a run that still writes them is error 70.
#ifndef UDCSPLIT_RECOVERY_RECOVERY_H_
#define UDCSPLIT_RECOVERY_RECOVERY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "recovery/journal.h"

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
    kNoFit,          // no note of the journal fits the files
    kUnreadable,     // the journal is empty or damaged
    kOtherFiles,     // the files given are not the journal's
    kNoJournalKept,  // the last run could not keep a journal
    // No journal, for want of which the files alone speak: the log ends where the last run read
    // its input to its end (lastLine its last line); the files hold nothing yet (lastLine 0);
    // they say nothing sure, so no line is named; the log ends in a part line.
    kNoJournalAtTheEnd,
    kNoJournalWithTheFiles,  // the log and the record files end together after lastLine
    kNoJournalNothingYet,
    kNoJournal,
    kNoJournalPartLine,
  };
  struct Cut {
    std::string name;
    uint64_t from = 0;
    uint64_t to = 0;
  };
  Kind kind = Kind::kNothingNeeded;
  std::vector<Cut> cuts;
  int64_t lastLine = 0;   // the last input line the files hold whole
  JournalHeader journal;  // what the journal describes, when it could be read

  // Whether the files are known to end at the end of `lastLine`, so a run may go on after it.
  bool Consistent() const {
    return kind == Kind::kNothingNeeded || kind == Kind::kCut || kind == Kind::kNoJournalAtTheEnd ||
           kind == Kind::kNoJournalWithTheFiles || kind == Kind::kNoJournalNothingYet;
  }
  // Whether it names no line, for want of a sure one, and is no failure all the same.
  bool NamesNoLine() const { return kind == Kind::kNoJournal; }
};

// The journal beside the log `logName`, as recovery finds it.
struct FoundJournal {
  bool exists = false;
  std::optional<JournalContents> contents;  // none when it cannot be read
};
FoundJournal FindJournal(FileSystem& fileSystem, const std::string& logName);

// Recovers the files named in `names`. Failures are thrown as RunError; a refusal changes
// nothing.
RecoveryOutcome RecoverFiles(FileSystem& fileSystem, const RecoveryNames& names);

// Writes what RecoverFiles did; when the files are consistent its last line is the line to answer
// at "Kovetkezo sor:". The texts are English, translated for the user.
void ShowRecovery(Console& console, const RecoveryNames& names, const RecoveryOutcome& outcome);
// Writes that recovery failed with `errorNumber`.
void ShowRecoveryFailure(Console& console, int errorNumber);

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_RECOVERY_H_
