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

class RecoveryFiles {
 public:
  RecoveryFiles(FileSystem& fileSystem, const RecoveryNames& names) : fileSystem_(fileSystem) {
    roles_ = {Open(names.ok), Open(names.problems), Open(names.log)};
  }

  Opened& ok() { return opened_[roles_[0]]; }
  Opened& problems() { return opened_[roles_[1]]; }
  Opened& log() { return opened_[roles_[2]]; }

  // True when every file holds `note` whole: it reaches the note's offset, and the offset is the
  // end of a line or where the file stood when the run began (`start`).
  bool Fits(const LineEnd& note, const LineEnd& start) {
    return Holds(ok(), note.ok, start.ok) && Holds(problems(), note.problems, start.problems) &&
           Holds(log(), note.log, start.log);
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
    if (offset == start) return offset <= opened.size;
    if (offset > opened.wholeEnd) return false;
    char before = 0;
    ReadExactly(*opened.file, offset - 1, &before, 1);
    return before == '\n';
  }

  FileSystem& fileSystem_;
  std::vector<Opened> opened_;
  std::array<size_t, 3> roles_{};
};

std::string ReadWhole(FileSystem& fileSystem, const std::string& name) {
  OpenedInput input = fileSystem.OpenForReading(name);
  std::string bytes;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  while (const size_t n = input.source->Read(chunk.get(), kChunk)) bytes.append(chunk.get(), n);
  return bytes;
}

// The number of the last line block in the log, 0 when it has none. Read from the end, a
// chunk at a time, each with the start of the chunk after it.
int64_t LastLoggedLine(Opened& log) {
  if (log.file == nullptr) return 0;
  const std::string label = "\r\n" + std::string(log_text::kLineNumber);
  constexpr size_t kOverlap = 64;
  std::string window;
  for (uint64_t end = log.size; end > 0;) {
    const uint64_t from = end > kChunk ? end - kChunk : 0;
    std::string chunk(static_cast<size_t>(end - from), '\0');
    ReadExactly(*log.file, from, chunk.data(), chunk.size());
    chunk.append(window, 0, kOverlap);
    window = std::move(chunk);
    const size_t at = window.rfind(label);
    if (at != std::string::npos) {
      const char* number = window.data() + at + label.size();
      const char* stop = window.data() + window.size();
      while (number < stop && *number == ' ') ++number;
      int64_t line = 0;
      if (std::from_chars(number, stop, line).ec == std::errc()) return line;
    }
    end = from;
  }
  return 0;
}

void Cut(Opened& opened, const std::string& name, uint64_t to, RecoveryOutcome& outcome) {
  if (opened.file == nullptr || opened.size == to) return;
  opened.file->CutTo(to);
  outcome.cuts.push_back({name, opened.size, to});
  opened.size = to;
}

void WriteLine(Console& console, const std::string& line) {
  console.Write(line);
  console.EndLine();
}

}  // namespace

RecoveryOutcome RecoverFiles(FileSystem& fileSystem, const RecoveryNames& names) {
  RecoveryFiles files(fileSystem, names);
  RecoveryOutcome outcome;
  const std::string journalName = Journal::NameFor(names.log);
  std::vector<LineEnd> notes;
  if (fileSystem.IdentityOf(journalName).known) {
    notes = Journal::ReadNotes(ReadWhole(fileSystem, journalName));
  }
  // No journal, or none that a run began to write to the files: they need nothing.
  if (notes.empty()) {
    outcome.lastLine = LastLoggedLine(files.log());
    return outcome;
  }
  const LineEnd* chosen = nullptr;
  for (size_t i = notes.size(); i-- > 0 && chosen == nullptr;) {
    if (files.Fits(notes[i], notes.front())) chosen = &notes[i];
  }
  if (chosen == nullptr) {
    outcome.kind = RecoveryOutcome::Kind::kNoFit;
    return outcome;
  }
  Cut(files.ok(), names.ok, chosen->ok, outcome);
  Cut(files.problems(), names.problems, chosen->problems, outcome);
  Cut(files.log(), names.log, chosen->log, outcome);
  // The journal keeps the one note, so that recovery asked again gives the same line.
  Journal journal(fileSystem.OpenFresh(journalName), *chosen);
  journal.Close();
  outcome.kind =
      outcome.cuts.empty() ? RecoveryOutcome::Kind::kNothingNeeded : RecoveryOutcome::Kind::kCut;
  outcome.lastLine = chosen->line;
  return outcome;
}

void ShowRecovery(Console& console, const RecoveryNames& names, const RecoveryOutcome& outcome) {
  const std::string lastLine = std::to_string(outcome.lastLine);
  switch (outcome.kind) {
    case RecoveryOutcome::Kind::kNoFit:
      WriteLine(console, TranslateWith(kNoFit, {Journal::NameFor(names.log)}));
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
