// What recovery tells the user: new texts, English here and translated for the user.
#include <string>

#include "platform/system_words.h"
#include "platform/translation.h"
#include "recovery/recovery.h"

namespace udcsplit {
namespace {

// "%s" stands for a value put in.
constexpr const char* kNothingNeeded = N_("Nothing to recover: the files end with input line %s.");
constexpr const char* kCut = N_("%s: cut back from %s to %s bytes.");
constexpr const char* kRecovered = N_("The files now end with input line %s.");
constexpr const char* kNextLine = N_("Answer this at \"Kovetkezo sor:\" to go on:");
constexpr const char* kNoFit =
    N_("The journal %s fits none of the files' ends: they hold less than when its run began. "
       "Nothing was changed.");
constexpr const char* kUnreadable =
    N_("The journal %s cannot be read: it is empty or damaged, so where the files' last whole "
       "line ends is not known. Nothing was changed.");
constexpr const char* kOtherFiles =
    N_("The journal %s describes other files than these: %s. Nothing was changed. Name them: "
       "udcsplit --recover -o %s -P %s -l %s");
constexpr const char* kReplacedFiles =
    N_("The journal %s names these files, but they are not the files its run wrote: they were "
       "moved, replaced or restored from a copy since. Nothing was changed.");
constexpr const char* kNoJournalKept =
    N_("The last run on %s kept no journal (its folder could not be written), so where the "
       "files' last whole line ends is not known. Nothing was changed.");
constexpr const char* kNoJournalAtTheEnd =
    N_("There is no journal %s: the last run on these files read its input to its end, line %s. "
       "Nothing was changed.");
constexpr const char* kNoJournalWithTheFiles =
    N_("There is no journal %s: the last run on these files ended cleanly after line %s, where "
       "its log and its record files end together. Nothing was changed.");
constexpr const char* kNoJournalNothingYet =
    N_("There is no journal %s, and the files hold no record yet. Nothing was changed.");
constexpr const char* kNoJournal =
    N_("There is no journal %s: the last run on these files ended cleanly, its summary naming "
       "the line to go on at, or it kept none. Nothing was changed; the files alone do not tell "
       "the line.");
constexpr const char* kNoJournalPartLine =
    N_("There is no journal %s, and the log ends in a part line: a run was cut short without "
       "one, so where its files' last whole line ends is not known. Nothing was changed.");
constexpr const char* kFailed = N_("Recovery failed with error %s.");

void WriteLine(Console& console, const std::string& line) {
  console.Write(line);
  console.EndLine();
}

// Whether the journal's record files have the names they were given.
bool SameNames(const JournalHeader& header, const RecoveryNames& names) {
  return header.files.size() >= kRecordFiles && header.files[0].name == names.ok &&
         header.files[1].name == names.problems && header.files[2].name == names.log;
}

std::string NamesOf(const JournalHeader& header) {
  std::string names;
  for (const JournalFile& file : header.files) {
    names += (names.empty() ? "" : ", ") + file.name;
  }
  return names;
}

}  // namespace

void ShowRecovery(Console& console, const RecoveryNames& names, const RecoveryOutcome& outcome) {
  const std::string lastLine = std::to_string(outcome.lastLine);
  const std::string journal = Journal::NameFor(names.log);
  switch (outcome.kind) {
    case RecoveryOutcome::Kind::kNoFit:
      WriteLine(console, TranslateWith(kNoFit, {journal}));
      return;
    case RecoveryOutcome::Kind::kUnreadable:
      WriteLine(console, TranslateWith(kUnreadable, {journal}));
      return;
    case RecoveryOutcome::Kind::kOtherFiles:
      if (outcome.journal.files.size() < kRecordFiles || SameNames(outcome.journal, names)) {
        WriteLine(console, TranslateWith(kReplacedFiles, {journal}));
      } else {
        const std::vector<JournalFile>& files = outcome.journal.files;
        WriteLine(console,
                  TranslateWith(kOtherFiles,
                                {journal, NamesOf(outcome.journal), CommandWord(files[0].name),
                                 CommandWord(files[1].name), CommandWord(files[2].name)}));
      }
      return;
    case RecoveryOutcome::Kind::kNoJournalKept:
      WriteLine(console, TranslateWith(kNoJournalKept, {names.log}));
      return;
    case RecoveryOutcome::Kind::kNoJournal:
      WriteLine(console, TranslateWith(kNoJournal, {journal}));
      return;
    case RecoveryOutcome::Kind::kNoJournalPartLine:
      WriteLine(console, TranslateWith(kNoJournalPartLine, {journal}));
      return;
    case RecoveryOutcome::Kind::kNoJournalAtTheEnd:
      WriteLine(console, TranslateWith(kNoJournalAtTheEnd, {journal, lastLine}));
      break;
    case RecoveryOutcome::Kind::kNoJournalWithTheFiles:
      WriteLine(console, TranslateWith(kNoJournalWithTheFiles, {journal, lastLine}));
      break;
    case RecoveryOutcome::Kind::kNoJournalNothingYet:
      WriteLine(console, TranslateWith(kNoJournalNothingYet, {journal}));
      break;
    case RecoveryOutcome::Kind::kNothingNeeded:
      WriteLine(console, TranslateWith(kNothingNeeded, {lastLine}));
      break;
    case RecoveryOutcome::Kind::kCut:
      for (const RecoveryOutcome::Cut& cut : outcome.cuts) {
        WriteLine(console, TranslateWith(
                               kCut, {cut.name, std::to_string(cut.from), std::to_string(cut.to)}));
      }
      WriteLine(console, TranslateWith(kRecovered, {lastLine}));
      break;
  }
  WriteLine(console, TranslateWith(kNextLine, {}));
  WriteLine(console, std::to_string(outcome.lastLine + 1));
}

void ShowRecoveryFailure(Console& console, int errorNumber) {
  WriteLine(console, TranslateWith(kFailed, {std::to_string(errorNumber)}));
}

}  // namespace udcsplit
