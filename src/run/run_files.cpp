// Opening, sharing and closing the run's files, and keeping the journal.
#include "run/run_files.h"

#include <cmath>
#include <optional>

#include "base/run_error.h"
#include "marc/input_format.h"
#include "options/options.h"

namespace udcsplit {
namespace {

// The line before the first one a start line of `startLine` analyses (line n is analysed when
// startLine <= n).
int64_t LineBeforeStart(double startLine) {
  if (!(startLine > 1)) return 0;
  if (startLine > 9e18) return INT64_MAX - 1;
  return static_cast<int64_t>(std::ceil(startLine)) - 1;
}

marc::InputFormat FormatNamed(const std::string& name) {
  if (name == "text") return marc::InputFormat::kText;
  if (name == "iso2709") return marc::InputFormat::kIso2709;
  if (name == "marcxml") return marc::InputFormat::kMarcXml;
  return marc::InputFormat::kDetect;
}

// Both listeners, when the run makes the table and writes records back.
class TapPair : public RecordTap {
 public:
  TapPair(RecordTap& first, RecordTap& second) : first_(first), second_(second) {}
  void LineStarts(const RunState& s) override {
    first_.LineStarts(s);
    second_.LineStarts(s);
  }
  void RecordWritten(const RunState& s, RecordFile file) override {
    first_.RecordWritten(s, file);
    second_.RecordWritten(s, file);
  }

 private:
  RecordTap& first_;
  RecordTap& second_;
};

// The log takes nine tenths of the bytes a run writes. Handed over up to a line end, its writes
// end and begin inside a page of the file, which costs the system a third more than whole pages
// at 256 KiB a write; at 1 MiB a write that cost is gone again.
constexpr size_t kLogCapacity = size_t{1} << 20;

}  // namespace

RunFiles::RunFiles() = default;
RunFiles::~RunFiles() = default;

void RunFiles::Open(RunState& s, FileSystem& fileSystem) {
  OpenedInput input = fileSystem.OpenForReading(s.inputFileName);
  inputIdentity_ = input.identity;
  inputSize_ = input.size;
  const Options& options = *s.options;
  marc::OpenedLines lines =
      marc::OpenLines(std::move(input.source), FormatNamed(options.inputFormat),
                      {options.udcField, options.marcCharset});
  input_ = std::move(lines.lines);
  marc_ = lines.marc;
  format_ = lines.format;
  s.inputFile = input_.get();
  fileSystem_ = &fileSystem;
  try {
    s.okFile = OpenOutput(s.okFileName, OutputStream::kDefaultCapacity, fileSystem);
    s.problemsFile = OpenOutput(s.problemsFileName, OutputStream::kDefaultCapacity, fileSystem);
    s.logFile = OpenOutput(s.logFileName, kLogCapacity, fileSystem);
  } catch (const RunError& e) {
    if (e.number() == kErrorFileInUse) RemoveCreated(fileSystem);
    throw;
  }
  s.lineBeforeStart = LineBeforeStart(s.startLine);
  s.lineEnd = {s.lineBeforeStart, s.okFile->Position(), s.problemsFile->Position(),
               s.logFile->Position()};
  s.handedOverAtNote = s.lineEnd.ok + s.lineEnd.problems + s.lineEnd.log;
  OpenJournal(s, fileSystem);
  OpenBesideOutputs(s, fileSystem);
}

void RunFiles::OpenBesideOutputs(RunState& s, FileSystem& fileSystem) {
  const Options& options = *s.options;
  if (!options.table.empty()) {
    table_ = std::make_unique<RecordTable>(*OpenWhole(options.table, fileSystem));
    s.recordTap = table_.get();
  }
  if (options.marcOut.empty()) return;
  OutputStream& marcOut = *OpenWhole(options.marcOut, fileSystem);
  // Records are written back only from MARC input; for a text input the file stays empty.
  if (marc_ != nullptr) {
    marcWriter_ = std::make_unique<marc::MarcWriter>(marcOut, format_);
    marc_->SetListener(marcWriter_.get());
    if (table_ != nullptr) {
      taps_ = std::make_unique<TapPair>(*table_, *marcWriter_);
      s.recordTap = taps_.get();
    } else {
      s.recordTap = marcWriter_.get();
    }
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

void RunFiles::OpenJournal(RunState& s, FileSystem& fileSystem) {
  // Offsets mean something only in plain files opened by their names (standard output's
  // offset is not the run's to know).
  for (const Output& output : outputs_) {
    if (!output.regular) return;
  }
  journalName_ = Journal::NameFor(s.logFileName);
  const FileIdentity journal = fileSystem.IdentityOf(journalName_);
  if (journal.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (output.identity.SameFileAs(journal)) throw RunError(kErrorSameFile);
  }
  journal_ = std::make_unique<Journal>(fileSystem.OpenFresh(journalName_), s.lineEnd);
  s.journal = journal_.get();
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

void RunFiles::CloseAtLineEnd(const LineEnd& last) {
  for (Output& output : outputs_) {
    if (!output.stream->closed()) output.stream->Flush();
  }
  if (journal_ != nullptr) journal_->Note(last);
  if (const std::optional<ErrorNumber> error = CloseStreams()) throw RunError(*error);
  if (journal_ != nullptr) journal_->Close();
}

void RunFiles::CloseAtLineEndQuietly(const LineEnd& last) noexcept {
  try {
    CloseAtLineEnd(last);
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
