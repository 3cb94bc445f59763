// Taking the output files back to the end of a whole line.
#include "recovery/recovery.h"

#include <array>
#include <charconv>
#include <memory>

#include "base/run_error.h"
#include "output/log_text.h"
#include "platform/translation.h"
#include "recovery/journal.h"

namespace udcsplit {
namespace {

// What recovery writes: new texts, English here and translated for the user; "%s" stands for a
// value put in.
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
    N_("The journal %s describes other files than these: %s. Nothing was changed. Name them "
       "with -o, -P and -l.");
constexpr const char* kNoJournalKept =
    N_("The last run on %s kept no journal (its folder could not be written), so where the "
       "files' last whole line ends is not known. Nothing was changed.");
constexpr const char* kFailed = N_("Recovery failed with error %s.");

constexpr size_t kChunk = size_t{64} * 1024;

// One of the three files, as recovery sees it; two names of one file share one.
struct Opened {
  FileIdentity identity;
  std::unique_ptr<RepairFile> file;  // none when the file does not exist
  uint64_t size = 0;
  uint64_t wholeEnd = 0;  // the end of its last whole line, NUL bytes at its end not counted
};

// Reads [from, from + count) of `file`; a file that is shorter now than a moment ago is changed
// by another program.
void ReadExactly(RepairFile& file, uint64_t from, char* buffer, size_t count) {
  if (file.ReadAt(from, buffer, count) != count) throw RunError(kErrorIo);
}

uint64_t WholeEnd(RepairFile& file, uint64_t size) {
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  bool inNulBytes = true;
  for (uint64_t end = size; end > 0;) {
    const uint64_t from = end > kChunk ? end - kChunk : 0;
    ReadExactly(file, from, chunk.get(), static_cast<size_t>(end - from));
    for (size_t i = static_cast<size_t>(end - from); i-- > 0;) {
      if (inNulBytes && chunk[i] == '\0') continue;
      inNulBytes = false;
      if (chunk[i] == '\n') return from + i + 1;
    }
    end = from;
  }
  return 0;
}

// The files of a journal, as recovery sees them: two names of one file share one.
class RecoveryFiles {
 public:
  RecoveryFiles(FileSystem& fileSystem, const std::vector<std::string>& names)
      : fileSystem_(fileSystem) {
    for (const std::string& name : names) roles_.push_back(Open(name));
  }

  Opened& file(size_t role) { return opened_[roles_[role]]; }
  size_t size() const { return roles_.size(); }

  // True when every file holds `note` whole: it reaches the note's offset, and the offset is the
  // end of a line or where the file stood when the run began (`start`).
  bool Fits(const LineEnd& note, const LineEnd& start) {
    for (size_t k = 0; k < roles_.size(); ++k) {
      if (!Holds(file(k), note.offsets[k], start.offsets[k])) return false;
    }
    return true;
  }

 private:
  size_t Open(const std::string& name) {
    const FileIdentity identity = fileSystem_.IdentityOf(name);
    for (size_t i = 0; i < opened_.size(); ++i) {
      if (opened_[i].identity.SameFileAs(identity)) return i;
    }
    Opened opened;
    opened.identity = identity;
    if (identity.known) {
      opened.file = fileSystem_.OpenForRepair(name);
      opened.size = opened.file->Size();
      opened.wholeEnd = WholeEnd(*opened.file, opened.size);
    }
    opened_.push_back(std::move(opened));
    return opened_.size() - 1;
  }

  static bool Holds(Opened& opened, uint64_t offset, uint64_t start) {
    if (opened.file == nullptr) return false;
    if (offset == start) return offset <= opened.size;
    if (offset > opened.wholeEnd) return false;
    char before = 0;
    ReadExactly(*opened.file, offset - 1, &before, 1);
    return before == '\n';
  }

  FileSystem& fileSystem_;
  std::vector<Opened> opened_;
  std::vector<size_t> roles_;
};

std::string ReadWhole(FileSystem& fileSystem, const std::string& name) {
  OpenedInput input = fileSystem.OpenForReading(name);
  std::string bytes;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (const size_t n = input.source->Read(chunk.get(), kChunk)) bytes.append(chunk.get(), n);
  return bytes;
}

// Where the last place in `file` that `accept(window, at)` takes for a match of `pattern` begins,
// or -1, counted in the file's bytes with a line end put before its first line (so that a line
// matches at the very start too): places compare as the file orders them. Read from the end, a
// chunk at a time, each with the start of the chunk after it.
template <typename Accept>
int64_t LastMatch(Opened& file, std::string_view pattern, Accept accept) {
  if (file.file == nullptr) return -1;
  constexpr size_t kOverlap = 128;
  std::string window;
  for (uint64_t end = file.size; end > 0;) {
    const uint64_t from = end > kChunk ? end - kChunk : 0;
    std::string chunk(static_cast<size_t>(end - from), '\0');
    ReadExactly(*file.file, from, chunk.data(), chunk.size());
    // The file's beginning stands for the line end before its first line.
    if (from == 0) chunk.insert(0, "\r\n");
    chunk.append(window, 0, kOverlap);
    window = std::move(chunk);
    for (size_t at = window.rfind(pattern); at != std::string::npos;
         at = at == 0 ? std::string::npos : window.rfind(pattern, at - 1)) {
      if (accept(window, at)) return static_cast<int64_t>(from + at);
    }
    end = from;
  }
  return -1;
}

// The number of the last line block in the log, 0 when it has none.
int64_t LastLoggedLine(Opened& log) {
  const std::string label = "\r\n" + std::string(log_text::kLineNumber);
  int64_t line = 0;
  LastMatch(log, label, [&](const std::string& window, size_t at) {
    const char* number = window.data() + at + label.size();
    const char* stop = window.data() + window.size();
    while (number < stop && *number == ' ') ++number;
    return std::from_chars(number, stop, line).ec == std::errc();
  });
  return line;
}

// Whether the last run that wrote the log said at its start that it kept no journal: its header
// (a line of three spaces and the run stamp, which begins with a digit, where a line block has
// its line number) is followed by that line.
bool LastRunKeptNoJournal(Opened& log) {
  const std::string header = "\r\n" + std::string(log_text::kBlockStart) + "\r\n";
  const int64_t lastHeader = LastMatch(log, header, [&](const std::string& window, size_t at) {
    const size_t next = at + header.size();
    return next < window.size() && window[next] >= '0' && window[next] <= '9';
  });
  const std::string mark = "\r\n" + std::string(log_text::kNoJournal) + "\r\n";
  const int64_t lastMark = LastMatch(log, mark, [](const std::string&, size_t) { return true; });
  return lastMark > lastHeader && lastHeader >= 0;
}

void Cut(Opened& opened, const std::string& name, uint64_t to, RecoveryOutcome& outcome) {
  if (opened.file == nullptr || opened.size == to) return;
  opened.file->CutTo(to);
  outcome.cuts.push_back({name, opened.size, to});
  opened.size = to;
}

// The journal's files are the ones given, each by its identity: a journal kept beside a log of
// this name describes other files when the run had other names for them.
bool SameFiles(FileSystem& fileSystem, const JournalHeader& header, const RecoveryNames& names) {
  for (const JournalFile& file : header.files) {
    const std::string& given = file.role == "ok"         ? names.ok
                               : file.role == "problems" ? names.problems
                               : file.role == "log"      ? names.log
                                                         : file.name;
    if (!fileSystem.IdentityOf(given).SameFileAs(file.identity)) return false;
  }
  return header.files.size() >= 3;
}

// Leaves the journal with the one note `end`, marked as recovered, in one step: a crash while it
// is written leaves the journal as it was.
void LeaveRecoveredJournal(FileSystem& fileSystem, const std::string& journalName,
                           const JournalHeader& header, const LineEnd& end) {
  const std::string fresh = journalName + ".new";
  {
    std::unique_ptr<ByteSink> sink = fileSystem.OpenFresh(fresh);
    sink->Write(Journal::Recovered(header, end));
    sink->Sync();
    sink->Close();
  }
  fileSystem.Rename(fresh, journalName);
  fileSystem.SyncFolderOf(journalName);
}

void WriteLine(Console& console, const std::string& line) {
  console.Write(line);
  console.EndLine();
}

std::string NamesOf(const JournalHeader& header) {
  std::string names;
  for (const JournalFile& file : header.files) {
    names += (names.empty() ? "" : ", ") + file.name;
  }
  return names;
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
    // No journal: the last run ended cleanly, unless it could keep none.
    RecoveryFiles files(fileSystem, {names.log});
    if (LastRunKeptNoJournal(files.file(0))) {
      outcome.kind = RecoveryOutcome::Kind::kNoJournalKept;
      return outcome;
    }
    outcome.lastLine = LastLoggedLine(files.file(0));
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
  std::vector<std::string> fileNames;
  for (const JournalFile& file : journal->header.files) fileNames.push_back(file.name);
  fileNames[0] = names.ok;
  fileNames[1] = names.problems;
  fileNames[2] = names.log;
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
      WriteLine(console, TranslateWith(kOtherFiles, {journal, NamesOf(outcome.journal)}));
      return;
    case RecoveryOutcome::Kind::kNoJournalKept:
      WriteLine(console, TranslateWith(kNoJournalKept, {names.log}));
      return;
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
