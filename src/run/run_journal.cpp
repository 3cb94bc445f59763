// The journal of the run's files: refusing files whose run did not finish, starting the journal
// durably, and the command line it keeps for --resume.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/options.h"
#include "base/run_error.h"
#include "base/translatable.h"
#include "options/option_table.h"
#include "platform/path_folder.h"
#include "run/run_files.h"

namespace udcsplit {
namespace {

constexpr const char* kInTheWayHint =
    N_("udcsplit: %s stands where the run makes its journal, and is not written over. If it is "
       "what an earlier udcsplit left, remove it; else give the log (-l) another name.");

}  // namespace

std::vector<std::string> ResumeArguments(const RunConfig& config) {
  // The four answers as the run took them, from the dialog as from the command line.
  Options options = *config.options;
  options.prefix = config.prefixMark;
  options.ok = config.okFileName;
  options.problems = config.problemsFileName;
  options.log = config.logFileName;
  std::vector<std::string> arguments = KeptArguments(options);
  arguments.emplace_back("--");
  arguments.push_back(config.inputFileName);
  return arguments;
}

void RunFiles::RefuseUnfinishedRun(const RunConfig& config, FileSystem& fileSystem) {
  const std::string journalName = Journal::NameFor(config.logFileName);
  if (!fileSystem.IdentityOf(journalName).known) return;
  std::optional<JournalContents> journal;
  try {
    OpenedInput opened = fileSystem.OpenForReading(journalName);
    std::string bytes;
    char chunk[4096];
    while (const size_t n = opened.source->Read(chunk, sizeof chunk)) bytes.append(chunk, n);
    journal = Journal::Read(bytes);
  } catch (const RunError&) {
    // A journal that cannot even be read says no more than a broken one.
  }
  // Recovery took the files back to a line end: a run may go on from there.
  if (journal && journal->recovered) return;
  earlierRun_.unfinished = true;
  throw RunError(kErrorEarlierRun);
}

void RunFiles::OpenJournal(const RunConfig& config, FileSystem& fileSystem) {
  // Offsets mean something only in plain files opened by their names (standard output's
  // offset is not the run's to know).
  for (size_t k = 0; k < kRecordFiles; ++k) {
    if (!OutputOf(journalFiles_[k].stream)->regular) return;
  }
  journalName_ = Journal::NameFor(config.logFileName);
  const FileIdentity journal = fileSystem.IdentityOf(journalName_);
  if (journal.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (const auto& output : outputs_) {
    if (output->identity.SameFileAs(journal)) throw RunError(kErrorSameFile);
  }
  // The first note names where the files stand now: what they hold already goes to the disk
  // before it, as for every note.
  JournalHeader header;
  LineEnd start;
  start.line = LineBeforeStart(config.startLine);
  for (size_t k = 0; k < journalFiles_.size(); ++k) {
    header.files.push_back(journalFiles_[k].file);
    journalFiles_[k].stream->Sync();
    start.offsets[k] = journalFiles_[k].stream->Position();
  }
  header.resumeArguments = ResumeArguments(config);
  // Made whole under a name of its own and then given its name, so that no crash leaves a journal
  // without its first note.
  const std::string fresh = Journal::TemporaryFor(journalName_);
  // The run's own files are never taken for a leftover of the program's.
  const FileIdentity temporary = fileSystem.IdentityOf(fresh);
  bool ours = temporary.SameFileAs(inputIdentity_);
  for (const auto& output : outputs_) ours = ours || output->identity.SameFileAs(temporary);
  if (ours) {
    earlierRun_.rewriteHint = kInTheWayHint;
    earlierRun_.file = fresh;
    throw RunError(kErrorSameFile);
  }
  std::unique_ptr<ByteSink> sink;
  try {
    sink = Journal::OpenTemporary(fileSystem, fresh);
  } catch (const RunError& e) {
    if (e.number() == kErrorSameFile) {
      // Something has the name already (an output, the input, a link, a leftover): it is never
      // written over, and the user is told which it is.
      earlierRun_.rewriteHint = kInTheWayHint;
      earlierRun_.file = fresh;
      throw;
    }
    if (e.number() != kErrorAccessDenied && e.number() != kErrorWriteProtected) throw;
    // The log stands in a folder the run may not write: it goes on without a journal, as runs
    // did before there was one.
    journalRefused_ = true;
    return;
  }
  try {
    journal_ = std::make_unique<Journal>(std::move(sink), header, start);
    fileSystem.Rename(fresh, journalName_);
  } catch (const RunError&) {
    // What the run made under its own name is not left in the way of the next run.
    static_cast<void>(ErrorOfStep([&] { fileSystem.Remove(fresh); }));
    throw;
  }
  journalCreated_ = true;
  // The entries of the journal and of the files the run created survive a power cut from here:
  // each of their folders is synced once.
  std::vector<std::string> folders = {FolderOf(journalName_)};
  fileSystem.SyncFolderOf(journalName_);
  for (const auto& output : outputs_) {
    const std::string folder = FolderOf(output->name);
    if (!output->created || std::find(folders.begin(), folders.end(), folder) != folders.end()) {
      continue;
    }
    folders.push_back(folder);
    fileSystem.SyncFolderOf(output->name);
  }
}

}  // namespace udcsplit
