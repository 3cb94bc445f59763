// Opening, sharing and closing the run's files and the outputs beside them.
#include "run/run_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "base/options.h"
#include "base/run_error.h"
#include "base/translatable.h"
#include "input/input_format.h"
#include "platform/translation.h"
#include "report/report.h"
#include "report/xlsx_table.h"

namespace udcsplit {
namespace {

// The log takes nine tenths of the bytes a run writes. Handed over up to a line end, its writes
// end and begin inside a page of the file, which costs the system a third more than whole pages
// at 256 KiB a write; at 1 MiB a write that cost is gone again.
constexpr size_t kLogCapacity = size_t{1} << 20;

}  // namespace

int64_t LineBeforeStart(double startLine) {
  if (!(startLine > 1)) return 0;
  if (startLine > 9e18) return INT64_MAX - 1;
  return static_cast<int64_t>(std::ceil(startLine)) - 1;
}

std::string BesideOutputsProblem(const Options& options) {
  if (!options.report.empty() && !ReportFormOf(options.report)) {
    return BadReportNameText(options.report);
  }
  if (IsXlsxName(options.table) && !XlsxTablesAvailable()) {
    return XlsxUnavailableText(options.table);
  }
  // A CSV file under a spreadsheet's name would be a surprise in a spreadsheet program.
  if (IsXlsxName(options.check)) {
    return TranslateWith(N_("option '--check' writes a CSV file; name one instead of '%s'"),
                         {options.check});
  }
  return {};
}

RunFiles::RunFiles() = default;
RunFiles::~RunFiles() = default;

void RunFiles::Open(const RunConfig& config, FileSystem& fileSystem, Clock& clock) {
  fileSystem_ = &fileSystem;
  clock_ = &clock;
  openedAt_ = clock.Milliseconds();
  try {
    OpenAll(config, fileSystem, clock);
  } catch (const RunError&) {
    RemoveCreated(fileSystem);
    throw;
  }
}

void RunFiles::OpenAll(const RunConfig& config, FileSystem& fileSystem, Clock& clock) {
  OpenedInput input = fileSystem.OpenForReading(config.inputFileName);
  inputIdentity_ = input.identity;
  inputSize_ = input.size;
  OpenedLines lines = OpenLines(std::move(input.source), *config.options);
  input_ = std::move(lines.lines);
  marc_ = lines.marc;
  format_ = lines.format;
  ok_ = OpenOutput(config.okFileName, OutputStream::kDefaultCapacity, fileSystem);
  problems_ = OpenOutput(config.problemsFileName, OutputStream::kDefaultCapacity, fileSystem);
  log_ = OpenOutput(config.logFileName, kLogCapacity, fileSystem);
  // The outputs are open but untouched: a run that still writes them has been refused by its
  // locks (error 70), and one that did not finish is refused now, before a byte is written.
  RefuseUnfinishedRun(config, fileSystem);
  OpenSideOutputs(config, fileSystem);
  journalFiles_ = JournalFiles();
  OpenJournal(config, fileSystem);
  std::vector<OutputStream*> tracked;
  std::vector<const HeldBack*> heldBack;
  for (const JournalledFile& file : journalFiles_) {
    tracked.push_back(file.stream);
    if (file.heldBack != nullptr) heldBack.push_back(file.heldBack);
  }
  // Without a journal only the record files' ends are marked, for the writer of several cores.
  if (journal_ == nullptr) {
    tracked.resize(kRecordFiles);
    heldBack.clear();
  }
  lineEnds_ =
      std::make_unique<LineEnds>(std::move(tracked), journal_.get(),
                                 LineBeforeStart(config.startLine), clock, std::move(heldBack));
}

RecordSinks RunFiles::sinks() const { return {ok_, problems_, log_, tap_}; }

void RunFiles::OpenSideOutputs(const RunConfig& config, FileSystem& fileSystem) {
  const int64_t lineBeforeStart = LineBeforeStart(config.startLine);
  std::vector<SideOutputPlan> plans;
  for (const SideOutputRow row : SideOutputRows()) {
    if (std::optional<SideOutputPlan> plan = row(*config.options)) plans.push_back(*plan);
  }
  // A resumed run goes on with what its files go with, so that the two runs make the outputs of
  // one; what is written from its beginning can only be made whole, and the run refuses to write
  // anew what an earlier run made there, before it empties any of them.
  if (lineBeforeStart > 0) {
    for (const SideOutputPlan& plan : plans) {
      if (plan.rewriteHint != nullptr) RefuseRewrite(plan.name, plan.rewriteHint, fileSystem);
    }
  }
  SideOutputContext context{config,          fileSystem,          *this,  marc_, format_,
                            lineBeforeStart, lineBeforeStart > 0, pieces_};
  for (const SideOutputPlan& plan : plans) {
    sideOutputs_.push_back(plan.open(context, plan.name));
    if (RecordListener* listener = sideOutputs_.back()->listener()) listeners_.Add(*listener);
  }
  report_ = context.report;
  marcWriter_ = context.marcWriter;
  if (marc_ != nullptr && !pieces_.empty()) marc_->SetListener(&pieces_);
  if (!listeners_.empty()) tap_ = RecordTap::For(listeners_.AsOne(), unreadCounts_);
}

void RunFiles::RefuseRewrite(const std::string& name, const char* hint, FileSystem& fileSystem) {
  if (!fileSystem.IdentityOf(name).known) return;
  OpenedInput existing = fileSystem.OpenForReading(name);
  char byte = 0;
  if (existing.source->Read(&byte, 1) > 0) {
    earlierRun_.rewriteHint = hint;
    earlierRun_.file = name;
    throw RunError(kErrorEarlierRun);
  }
}

void RunFiles::RefuseSameFile(const std::string& name) {
  // Emptying the input or a file the run appends to would lose it.
  const FileIdentity identity = fileSystem_->IdentityOf(name);
  if (identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (const auto& output : outputs_) {
    if (identity.SameFileAs(output->identity)) throw RunError(kErrorSameFile);
  }
}

void RunFiles::Track(const std::string& name, bool created) {
  outputs_.push_back(std::make_unique<Output>(
      Output{fileSystem_->IdentityOf(name), nullptr, name, created, false}));
}

OutputStream* RunFiles::OpenOutput(const std::string& name, size_t capacity,
                                   FileSystem& fileSystem) {
  // Looked at before the open too, so that the input is refused as the input whatever else
  // (its permissions, say) would stop the open, and so that a second name of an output opened
  // already is not refused by that output's own lock.
  const FileIdentity before = fileSystem.IdentityOf(name);
  if (before.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (const auto& output : outputs_) {
    if (output->identity.SameFileAs(before)) return output->stream.get();
  }
  OpenedOutput opened = fileSystem.OpenForAppend(name);
  outputs_.push_back(std::make_unique<Output>(
      Output{opened.identity,
             std::make_unique<OutputStream>(std::move(opened.sink), capacity, opened.size), name,
             opened.created, opened.regular}));
  if (opened.identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  return outputs_.back()->stream.get();
}

OutputStream& RunFiles::OpenStream(const std::string& name, bool append) {
  RefuseSameFile(name);
  OpenedOutput opened =
      append ? fileSystem_->OpenForAppend(name) : fileSystem_->OpenForWriting(name);
  outputs_.push_back(std::make_unique<Output>(
      Output{opened.identity,
             std::make_unique<OutputStream>(std::move(opened.sink), OutputStream::kDefaultCapacity,
                                            opened.size),
             name, opened.created, opened.regular}));
  return *outputs_.back()->stream;
}

const RunFiles::Output* RunFiles::OutputOf(const OutputStream* stream) const {
  for (const auto& output : outputs_) {
    if (output->stream.get() == stream) return output.get();
  }
  return nullptr;
}

std::vector<JournalledFile> RunFiles::JournalFiles() const {
  std::vector<JournalledFile> files;
  const auto add = [&](std::string_view role, OutputStream* stream, const HeldBack* heldBack) {
    const Output& output = *OutputOf(stream);
    files.push_back({{std::string(role), output.name, output.identity}, stream, heldBack});
  };
  const OutputStream* const recordFiles[kRecordFiles] = {ok_, problems_, log_};
  for (size_t k = 0; k < kRecordFiles; ++k) {
    add(kRecordFileRoles[k], const_cast<OutputStream*>(recordFiles[k]), nullptr);
  }
  for (const auto& side : sideOutputs_) {
    const Journalled file = side->journalled();
    // Offsets mean something only in plain files opened by their names.
    const Output* output = OutputOf(file.stream);
    if (output != nullptr && output->regular) add(file.role, file.stream, file.heldBack);
  }
  return files;
}

void RunFiles::RemoveCreated(FileSystem& fileSystem) noexcept {
  journal_.reset();
  // What is written whole is never written by a run refused at its start; the outputs stay, as
  // the input may still tell them of what it reads.
  for (const auto& side : sideOutputs_) side->Discard();
  report_ = nullptr;
  // A journal that cannot be removed is left behind with its first note, which recovery finds
  // fitting the files; an output, empty, as after any other failure to open.
  if (journalCreated_) static_cast<void>(ErrorOfStep([&] { fileSystem.Remove(journalName_); }));
  for (const auto& output : outputs_) {
    if (output->stream != nullptr) output->stream->CloseQuietly();
    if (output->created) static_cast<void>(ErrorOfStep([&] { fileSystem.Remove(output->name); }));
  }
  outputs_.clear();
}

FirstError RunFiles::CloseStreams(SideEnding ending) {
  FirstError error;
  if (!closed_) {
    closed_ = true;
    for (auto side = sideOutputs_.rbegin(); side != sideOutputs_.rend(); ++side) {
      error.Run([&] { (*side)->Finish(ending); });
    }
    for (const auto& output : outputs_) {
      if (output->stream != nullptr) error.Run([&] { output->stream->Close(); });
    }
    for (const auto& side : sideOutputs_) error.Run([&] { side->Close(); });
  }
  ReleaseInput();
  return error;
}

void RunFiles::CloseAll() {
  CloseStreams(SideEnding::kWhole).ThrowIfAny();
  if (journal_ == nullptr) return;
  journal_->Close();
  journal_.reset();
  // Not synced: the finished files are not either, and a clean end owes the disk nothing.
  fileSystem_->Remove(journalName_);
}

void RunFiles::CloseAtLineEnd() {
  if (lineEnds_ != nullptr && !closed_) lineEnds_->NoteLast();
  CloseStreams(SideEnding::kWhole).ThrowIfAny();
  if (journal_ != nullptr) journal_->Close();
}

void RunFiles::CloseAtLineEndQuietly() noexcept {
  if (ErrorOfStep([&] { CloseAtLineEnd(); })) CloseQuietly();
}

void RunFiles::CloseAfterError() noexcept {
  FirstError error;
  if (lineEnds_ != nullptr && !closed_) error.Run([&] { lineEnds_->NoteLast(); });
  // The files could not be made to hold the line end when that failed: the notes before it
  // stand.
  CloseQuietly();
}

void RunFiles::CloseQuietly() noexcept {
  // The way out that called this reports its own outcome; bytes of a failing stream are as lost
  // as the rest of its bytes.
  static_cast<void>(CloseStreams(SideEnding::kAfterError));
  for (const auto& output : outputs_) {
    if (output->stream != nullptr) output->stream->CloseQuietly();
  }
}

void RunFiles::WriteReport(const ReportedEnd& end) {
  if (report_ == nullptr) return;
  RunFacts& facts = report_->facts();
  const MarcCounts counts = marcCounts();
  facts.marcOut = counts.marcOut;
  facts.fieldsWrittenBack = counts.rewrittenFields;
  facts.fieldsLeft = counts.unchangedFields;
  facts.duration = std::chrono::milliseconds(clock_->Milliseconds() - openedAt_);
  report_->Write(end);
}

void RunFiles::WriteReportQuietly(const ReportedEnd& end) noexcept {
  try {
    WriteReport(end);
  } catch (const RunError&) {
    // The way out that called this reports its own outcome.
  } catch (const std::bad_alloc&) {
  }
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
    for (size_t k = 0; k < counts.keptFields.size(); ++k) {
      counts.keptFields[k] = marcWriter_->KeptFields(static_cast<marc::KeptReason>(k));
    }
  }
  return counts;
}

}  // namespace udcsplit
