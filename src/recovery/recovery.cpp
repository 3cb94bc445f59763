// Taking the output files back to the end of a whole line.
#include "recovery/recovery.h"

#include <string>
#include <vector>

#include "base/run_error.h"
#include "recovery/journal.h"
#include "recovery/log_scan.h"
#include "recovery/recovery_files.h"

namespace udcsplit {
namespace {

void Cut(Opened& opened, const std::string& name, uint64_t to, RecoveryOutcome& outcome) {
  if (opened.file == nullptr || opened.size == to) return;
  opened.file->CutTo(to);
  outcome.cuts.push_back({name, opened.size, to});
  opened.size = to;
}

// The names of the journal's files as recovery opens them: the record files as given, the
// outputs beside them as the journal names them.
std::vector<std::string> GivenNames(const JournalHeader& header, const RecoveryNames& names) {
  const std::string* const recordFiles[kRecordFiles] = {&names.ok, &names.problems, &names.log};
  std::vector<std::string> given;
  for (size_t k = 0; k < header.files.size(); ++k) {
    given.push_back(k < kRecordFiles ? *recordFiles[k] : header.files[k].name);
  }
  return given;
}

// The journal's files are the ones given, each by its identity: a journal kept beside a log of
// this name describes other files when the run had other names for them.
bool SameFiles(FileSystem& fileSystem, const JournalHeader& header, const RecoveryNames& names) {
  if (header.files.size() < kRecordFiles) return false;
  const std::vector<std::string> given = GivenNames(header, names);
  for (size_t k = 0; k < given.size(); ++k) {
    if (header.files[k].role != (k < kRecordFiles ? kRecordFileRoles[k] : header.files[k].role) ||
        !fileSystem.IdentityOf(given[k]).SameFileAs(header.files[k].identity)) {
      return false;
    }
  }
  return true;
}

// Leaves the journal with the one note `end`, marked as recovered, in one step: a crash while it
// is written leaves the journal as it was.
void LeaveRecoveredJournal(FileSystem& fileSystem, const std::string& journalName,
                           const JournalHeader& header, const LineEnd& end) {
  const std::string fresh = Journal::TemporaryFor(journalName);
  std::unique_ptr<ByteSink> sink = Journal::OpenTemporary(fileSystem, fresh);
  try {
    sink->Write(Journal::Recovered(header, end));
    sink->Sync();
    sink->Close();
    fileSystem.Rename(fresh, journalName);
  } catch (const RunError&) {
    // Not left in the way of the next recovery or run.
    static_cast<void>(ErrorOfStep([&] { fileSystem.Remove(fresh); }));
    throw;
  }
  fileSystem.SyncFolderOf(journalName);
}

}  // namespace

FoundJournal FindJournal(FileSystem& fileSystem, const std::string& logName) {
  FoundJournal found;
  const std::string journalName = Journal::NameFor(logName);
  found.exists = fileSystem.IdentityOf(journalName).known;
  if (found.exists) found.contents = Journal::Read(ReadWhole(fileSystem, journalName));
  return found;
}

RecoveryOutcome RecoverFiles(FileSystem& fileSystem, const RecoveryNames& names) {
  RecoveryOutcome outcome;
  const std::string journalName = Journal::NameFor(names.log);
  const FoundJournal found = FindJournal(fileSystem, names.log);
  if (!found.exists) {
    // No journal: the last run ended cleanly, unless it could keep none. The files alone name a
    // line only where it is sure; a log's last line block is not (a run started at a later line
    // logs the lines before it, and its summary, not its log, names where it stopped).
    RecoveryFiles files(fileSystem, {names.log, names.ok, names.problems});
    Opened& log = files.file(0);
    const int64_t lastLine = LastLoggedLine(log);
    if (LastRunKeptNoJournal(log)) {
      outcome.kind = RecoveryOutcome::Kind::kNoJournalKept;
    } else if (lastLine == 0 && files.file(1).size == 0 && files.file(2).size == 0) {
      // No line analysed and no record: whatever the log's end holds, a run goes on at line 1.
      outcome.kind = RecoveryOutcome::Kind::kNoJournalNothingYet;
    } else if (log.size != log.wholeEnd) {
      outcome.kind = RecoveryOutcome::Kind::kNoJournalPartLine;
    } else if (EndsAtTheInputsEnd(log)) {
      outcome.kind = RecoveryOutcome::Kind::kNoJournalAtTheEnd;
      outcome.lastLine = lastLine;
    } else if (EndsWithTheRecordFiles(log, files.file(1), files.file(2))) {
      outcome.kind = RecoveryOutcome::Kind::kNoJournalWithTheFiles;
      outcome.lastLine = lastLine;
    } else {
      outcome.kind = RecoveryOutcome::Kind::kNoJournal;
    }
    return outcome;
  }
  const std::optional<JournalContents>& journal = found.contents;
  if (!journal || journal->notes.empty()) {
    outcome.kind = RecoveryOutcome::Kind::kUnreadable;
    return outcome;
  }
  outcome.journal = journal->header;
  if (!SameFiles(fileSystem, journal->header, names)) {
    outcome.kind = RecoveryOutcome::Kind::kOtherFiles;
    return outcome;
  }
  const std::vector<std::string> fileNames = GivenNames(journal->header, names);
  RecoveryFiles files(fileSystem, fileNames);
  const std::vector<LineEnd>& notes = journal->notes;
  const LineEnd* chosen = nullptr;
  for (size_t i = notes.size(); i-- > 0 && chosen == nullptr;) {
    if (files.Fits(notes[i], notes.front())) chosen = &notes[i];
  }
  if (chosen == nullptr) {
    outcome.kind = RecoveryOutcome::Kind::kNoFit;
    return outcome;
  }
  for (size_t k = 0; k < files.size(); ++k) {
    Cut(files.file(k), fileNames[k], chosen->offsets[k], outcome);
  }
  // The journal keeps the one note, so that recovery asked again gives the same line, and says
  // that a run may go on from it.
  if (!journal->recovered || *journal->recovered != chosen->line || notes.size() > 1) {
    LeaveRecoveredJournal(fileSystem, journalName, journal->header, *chosen);
  }
  outcome.kind =
      outcome.cuts.empty() ? RecoveryOutcome::Kind::kNothingNeeded : RecoveryOutcome::Kind::kCut;
  outcome.lastLine = chosen->line;
  return outcome;
}

}  // namespace udcsplit
