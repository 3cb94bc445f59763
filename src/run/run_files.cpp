// Opening, sharing and closing the run's files, and keeping the journal.
#include "run/run_files.h"

#include <cmath>
#include <optional>

#include "base/options.h"
#include "base/run_error.h"
#include "input/input_format.h"

namespace udcsplit {
namespace {

// The line before the first one a start line of `startLine` analyses (line n is analysed when
// startLine <= n).
int64_t LineBeforeStart(double startLine) {
  if (!(startLine > 1)) return 0;
  if (startLine > 9e18) return INT64_MAX - 1;
  return static_cast<int64_t>(std::ceil(startLine)) - 1;
}

// The log takes nine tenths of the bytes a run writes. Handed over up to a line end, its writes
// end and begin inside a page of the file, which costs the system a third more than whole pages
// at 256 KiB a write; at 1 MiB a write that cost is gone again.
constexpr size_t kLogCapacity = size_t{1} << 20;

}  // namespace

RunFiles::RunFiles() = default;
RunFiles::~RunFiles() = default;

void RunFiles::Open(const RunConfig& config, FileSystem& fileSystem) {
  OpenedInput input = fileSystem.OpenForReading(config.inputFileName);
  inputIdentity_ = input.identity;
  inputSize_ = input.size;
  OpenedLines lines = OpenLines(std::move(input.source), *config.options);
  input_ = std::move(lines.lines);
  marc_ = lines.marc;
  format_ = lines.format;
  fileSystem_ = &fileSystem;
  try {
    ok_ = OpenOutput(config.okFileName, OutputStream::kDefaultCapacity, fileSystem);
    problems_ = OpenOutput(config.problemsFileName, OutputStream::kDefaultCapacity, fileSystem);
    log_ = OpenOutput(config.logFileName, kLogCapacity, fileSystem);
  } catch (const RunError& e) {
    if (e.number() == kErrorFileInUse) RemoveCreated(fileSystem);
    throw;
  }
  const int64_t lineBeforeStart = LineBeforeStart(config.startLine);
  OpenJournal(config, fileSystem,
              {lineBeforeStart, ok_->Position(), problems_->Position(), log_->Position()});
  lineEnds_ = std::make_unique<LineEnds>(RecordSinks{ok_, problems_, log_}, journal_.get(),
                                         lineBeforeStart);
  OpenBesideOutputs(config, fileSystem);
}

RecordSinks RunFiles::sinks() const {
  return {ok_, problems_, log_,
          listeners_.empty() ? nullptr : const_cast<RecordListeners*>(&listeners_)};
}

void RunFiles::OpenBesideOutputs(const RunConfig& config, FileSystem& fileSystem) {
  const Options& options = *config.options;
  if (!options.table.empty()) {
    table_ = std::make_unique<RecordTable>(*OpenWhole(options.table, fileSystem), config.okFileName,
                                           config.problemsFileName);
    listeners_.Add(*table_);
  }
  if (options.marcOut.empty()) return;
  OutputStream& marcOut = *OpenWhole(options.marcOut, fileSystem);
  // Records are written back only from MARC input; for a text input the file stays empty.
  if (marc_ != nullptr) {
    marcWriter_ = std::make_unique<marc::MarcWriter>(marcOut, format_);
    marc_->SetListener(marcWriter_.get());
    listeners_.Add(*marcWriter_);
  }
}

OutputStream* RunFiles::OpenOutput(const std::string& name, size_t capacity,
                                   FileSystem& fileSystem) {
  // Looked at before the open too, so that the input is refused as the input whatever else
  // (its permissions, say) would stop the open, and so that a second name of an output opened
  // already is not refused by that output's own lock.
  const FileIdentity before = fileSystem.IdentityOf(name);
  if (before.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (output.identity.SameFileAs(before)) return output.stream.get();
  }
  OpenedOutput opened = fileSystem.OpenForAppend(name);
  if (opened.identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  outputs_.push_back({opened.identity,
                      std::make_unique<OutputStream>(std::move(opened.sink), capacity, opened.size),
                      name, opened.created, opened.regular});
  return outputs_.back().stream.get();
}

void RunFiles::OpenJournal(const RunConfig& config, FileSystem& fileSystem, const LineEnd& start) {
  // Offsets mean something only in plain files opened by their names (standard output's
  // offset is not the run's to know).
  for (const Output& output : outputs_) {
    if (!output.regular) return;
  }
  journalName_ = Journal::NameFor(config.logFileName);
  const FileIdentity journal = fileSystem.IdentityOf(journalName_);
  if (journal.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (output.identity.SameFileAs(journal)) throw RunError(kErrorSameFile);
  }
  journal_ = std::make_unique<Journal>(fileSystem.OpenFresh(journalName_), start);
}

void RunFiles::RemoveCreated(FileSystem& fileSystem) noexcept {
  for (Output& output : outputs_) {
    if (!output.created) continue;
    output.stream->CloseQuietly();
    try {
      fileSystem.Remove(output.name);
    } catch (const RunError&) {
      // Left behind empty, as after any other failure to open.
    }
  }
}

OutputStream* RunFiles::OpenWhole(const std::string& name, FileSystem& fileSystem) {
  // Written from its beginning, so it may be neither the input nor one of the files the run
  // appends to: emptying it would lose them.
  const FileIdentity identity = fileSystem.IdentityOf(name);
  if (identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (identity.SameFileAs(output.identity)) throw RunError(kErrorSameFile);
  }
  OpenedOutput opened = fileSystem.OpenForWriting(name);
  outputs_.push_back({opened.identity, std::make_unique<OutputStream>(std::move(opened.sink)), name,
                      opened.created, opened.regular});
  return outputs_.back().stream.get();
}

void RunFiles::FinishMarcOut() {
  if (marcWriter_ != nullptr && marc_ != nullptr) marcWriter_->Finish(*marc_);
}

std::optional<ErrorNumber> RunFiles::CloseStreams() {
  std::optional<ErrorNumber> firstError;
  try {
    FinishMarcOut();
  } catch (const RunError& e) {
    firstError = e.number();
  }
  for (Output& output : outputs_) {
    try {
      output.stream->Close();
    } catch (const RunError& e) {
      if (!firstError) firstError = e.number();
    }
  }
  ReleaseInput();
  return firstError;
}

void RunFiles::CloseAll() {
  if (const std::optional<ErrorNumber> error = CloseStreams()) throw RunError(*error);
  if (journal_ == nullptr) return;
  journal_->Close();
  journal_.reset();
  fileSystem_->Remove(journalName_);
}

void RunFiles::CloseAtLineEnd() {
  for (Output& output : outputs_) {
    if (!output.stream->closed()) output.stream->Flush();
  }
  if (journal_ != nullptr && lineEnds_ != nullptr) journal_->Note(lineEnds_->last());
  if (const std::optional<ErrorNumber> error = CloseStreams()) throw RunError(*error);
  if (journal_ != nullptr) journal_->Close();
}

void RunFiles::CloseAtLineEndQuietly() noexcept {
  try {
    CloseAtLineEnd();
  } catch (const RunError&) {
    CloseQuietly();
  }
}

void RunFiles::CloseQuietly() noexcept {
  for (Output& output : outputs_) output.stream->CloseQuietly();
  ReleaseInput();
}

void RunFiles::ReleaseInput() {
  counts_ = marcCounts();
  input_.reset();
  marc_ = nullptr;
}

RunFiles::MarcCounts RunFiles::marcCounts() const {
  if (marc_ == nullptr) return counts_;
  MarcCounts counts;
  counts.marcInput = true;
  counts.skippedRecords = marc_->SkippedCount();
  if (marcWriter_ != nullptr) {
    counts.marcOut = true;
    counts.rewrittenFields = marcWriter_->RewrittenFields();
    counts.unchangedFields = marcWriter_->UnchangedFields();
  }
  return counts;
}

}  // namespace udcsplit
