// Opening, sharing and closing the run's files.
#include "run/run_files.h"

#include <optional>

#include "base/run_error.h"
#include "marc/input_format.h"
#include "options/options.h"

namespace udcsplit {
namespace {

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
  s.okFile = OpenOutput(s.okFileName, fileSystem);
  s.problemsFile = OpenOutput(s.problemsFileName, fileSystem);
  s.logFile = OpenOutput(s.logFileName, fileSystem);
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

OutputStream* RunFiles::OpenOutput(const std::string& name, FileSystem& fileSystem) {
  // Looked at before the open too, so that the input is refused as the input whatever else
  // (its permissions, say) would stop the open.
  if (fileSystem.IdentityOf(name).SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  OpenedOutput opened = fileSystem.OpenForAppend(name);
  if (opened.identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (output.identity.SameFileAs(opened.identity)) return output.stream.get();
  }
  outputs_.push_back({opened.identity, std::make_unique<OutputStream>(std::move(opened.sink))});
  return outputs_.back().stream.get();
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
  outputs_.push_back({opened.identity, std::make_unique<OutputStream>(std::move(opened.sink))});
  return outputs_.back().stream.get();
}

void RunFiles::FlushAll() {
  for (Output& output : outputs_) {
    if (!output.stream->closed()) output.stream->Flush();
  }
}

void RunFiles::FinishMarcOut() {
  if (marcWriter_ != nullptr && marc_ != nullptr) marcWriter_->Finish(*marc_);
}

void RunFiles::CloseAll() {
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
  if (firstError) throw RunError(*firstError);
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
