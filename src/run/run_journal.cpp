// The journal of the run's files: refusing files whose run did not finish, starting the journal
// durably, and the command line it keeps for --resume.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/options.h"
#include "base/run_error.h"
#include "platform/path_folder.h"
#include "run/run_files.h"

namespace udcsplit {
namespace {

std::string FormatWord(InputFormat format) {
  for (const InputFormatWord& row : kInputFormatWords) {
    if (row.format == format) return std::string(row.word);
  }
  return {};
}

}  // namespace

std::vector<std::string> ResumeArguments(const RunConfig& config) {
  const Options& options = *config.options;
  std::vector<std::string> arguments = {
      "--prefix=" + config.prefixMark, "--ok=" + config.okFileName,
      "--problems=" + config.problemsFileName, "--log=" + config.logFileName};
  const auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) arguments.push_back(std::string(name) + value);
  };
  add("--input-format=", FormatWord(options.inputFormat));
  add("--udc-field=", options.udcField);
  add("--marc-charset=", options.marcCharset);
  add("--marc-out=", options.marcOut);
  add("--table=", options.table);
  add("--report=", options.report);
  if (options.jobs != 0) add("--jobs=", std::to_string(options.jobs));
  if (options.quiet) arguments.emplace_back("--quiet");
  if (options.noProgress) arguments.emplace_back("--no-progress");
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
  earlierRun_ = EarlierRun::kUnfinished;
  throw RunError(kErrorEarlierRun);
}

// A table in a plain file is one of the journal's files, so that recovery takes it back with
// the others and a resumed run goes on with it.
bool RunFiles::TableTracked() const { return table_ != nullptr && table_->regular; }

void RunFiles::OpenJournal(const RunConfig& config, FileSystem& fileSystem) {
  // Offsets mean something only in plain files opened by their names (standard output's
  // offset is not the run's to know).
  for (OutputStream* stream : {ok_, problems_, log_}) {
    for (const auto& output : outputs_) {
      if (output->stream.get() == stream && !output->regular) return;
    }
  }
  journalName_ = Journal::NameFor(config.logFileName);
  const FileIdentity journal = fileSystem.IdentityOf(journalName_);
  if (journal.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (const auto& output : outputs_) {
    if (output->identity.SameFileAs(journal)) throw RunError(kErrorSameFile);
  }
  for (const WholeFile* whole : {&xlsxFile_, &reportFile_}) {
    if (whole->identity.SameFileAs(journal)) throw RunError(kErrorSameFile);
  }
  JournalHeader header;
  const auto identityOf = [&](const OutputStream* stream) {
    for (const auto& output : outputs_) {
      if (output->stream.get() == stream) return output->identity;
    }
    return FileIdentity{};
  };
  header.files = {{"ok", config.okFileName, identityOf(ok_)},
                  {"problems", config.problemsFileName, identityOf(problems_)},
                  {"log", config.logFileName, identityOf(log_)}};
  if (TableTracked()) header.files.push_back({"table", table_->name, table_->identity});
  header.resumeArguments = ResumeArguments(config);
  // The first note names where the files stand now: what they hold already goes to the disk
  // before it, as for every note.
  std::vector<OutputStream*> tracked = {ok_, problems_, log_};
  if (TableTracked()) tracked.push_back(table_->stream.get());
  LineEnd start;
  start.line = LineBeforeStart(config.startLine);
  for (size_t k = 0; k < tracked.size(); ++k) {
    tracked[k]->Sync();
    start.offsets[k] = tracked[k]->Position();
  }
  // Made whole under a name of its own and then given its name, so that no crash leaves a journal
  // without its first note.
  const std::string fresh = journalName_ + ".new";
  std::unique_ptr<ByteSink> sink;
  try {
    sink = fileSystem.OpenFresh(fresh);
  } catch (const RunError& e) {
    if (e.number() != kErrorAccessDenied && e.number() != kErrorWriteProtected) throw;
    // The log stands in a folder the run may not write: it goes on without a journal, as runs
    // did before there was one.
    journalRefused_ = true;
    return;
  }
  journal_ = std::make_unique<Journal>(std::move(sink), header, start);
  fileSystem.Rename(fresh, journalName_);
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
