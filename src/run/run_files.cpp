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
#include "input/input_format.h"
#include "report/report.h"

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
  OpenBesideOutputs(config, fileSystem);
  OpenJournal(config, fileSystem);
  std::vector<OutputStream*> tracked = {ok_, problems_, log_};
  if (TableTracked() && journal_ != nullptr) tracked.push_back(table_->stream.get());
  lineEnds_ = std::make_unique<LineEnds>(std::move(tracked), journal_.get(),
                                         LineBeforeStart(config.startLine), clock);
}

RecordSinks RunFiles::sinks() const {
  if (listeners_.empty()) return {ok_, problems_, log_};
  const bool everyRecord = listeners_.WantsEveryRecord();
  ReportCollector* const collector = report_ != nullptr ? &report_->collector() : nullptr;
  return {ok_, problems_, log_, &const_cast<RecordListeners&>(listeners_).AsOne(),
          collector != nullptr ? &collector->counts() : &unreadCounts_, everyRecord,
          // Only the report hears of problems alone (the other listeners want every record).
          collector != nullptr && !everyRecord ? &collector->problems() : nullptr};
}

void RunFiles::OpenBesideOutputs(const RunConfig& config, FileSystem& fileSystem) {
  const Options& options = *config.options;
  // A resumed run goes on with the table of the run it resumes, so that the two make the table
  // of one run; what is written whole can only be made whole, and the run refuses to write anew
  // what an earlier run made there, before it empties any of them.
  const bool resumed = LineBeforeStart(config.startLine) > 0;
  const bool xlsx = IsXlsxName(options.table);
  if (resumed) {
    RefuseRewrite(options.marcOut, EarlierRun::kMarcOut, fileSystem);
    if (xlsx) RefuseRewrite(options.table, EarlierRun::kXlsxTable, fileSystem);
    RefuseRewrite(options.report, EarlierRun::kReport, fileSystem);
  }
  if (xlsx) {
    OpenXlsxTable(config, fileSystem);
  } else if (!options.table.empty()) {
    const FileIdentity existing = fileSystem.IdentityOf(options.table);
    table_ = &OpenBeside(options.table, resumed && existing.known, fileSystem);
    tableContinued_ = resumed && table_->stream->Position() > 0;
    // Beside records written back, the table says what became of each line's field there.
    const bool marked = !options.marcOut.empty() && marc_ != nullptr;
    tableWriter_ = std::make_unique<RecordTable>(*table_->stream, config.okFileName,
                                                 config.problemsFileName, !tableContinued_, marked);
    listeners_.Add(*tableWriter_);
  }
  if (!options.marcOut.empty()) {
    OutputStream& marcOut = *OpenBeside(options.marcOut, false, fileSystem).stream;
    // Records are written back only from MARC input; for a text input the file stays empty.
    if (marc_ != nullptr) {
      marcWriter_ = std::make_unique<marc::MarcWriter>(marcOut, format_);
      marc_->SetListener(marcWriter_.get());
      listeners_.Add(*marcWriter_);
      if (tableWriter_ != nullptr) {
        marcWriter_->TellLineMarks(
            [table = tableWriter_.get()](int64_t line, std::string_view mark) {
              table->MarkLine(line, mark);
            });
      }
    }
  }
  if (!options.report.empty()) OpenReport(config, fileSystem);
}

void RunFiles::RefuseRewrite(const std::string& name, EarlierRun what, FileSystem& fileSystem) {
  if (name.empty() || !fileSystem.IdentityOf(name).known) return;
  OpenedInput existing = fileSystem.OpenForReading(name);
  char byte = 0;
  if (existing.source->Read(&byte, 1) > 0) {
    earlierRun_ = what;
    throw RunError(kErrorEarlierRun);
  }
}

void RunFiles::RefuseSameFile(const std::string& name, FileSystem& fileSystem) const {
  // Emptying the input or a file the run appends to would lose it.
  const FileIdentity identity = fileSystem.IdentityOf(name);
  if (identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (const auto& output : outputs_) {
    if (identity.SameFileAs(output->identity)) throw RunError(kErrorSameFile);
  }
  for (const WholeFile* whole : {&xlsxFile_, &reportFile_}) {
    if (identity.SameFileAs(whole->identity)) throw RunError(kErrorSameFile);
  }
}

void RunFiles::OpenXlsxTable(const RunConfig& config, FileSystem& fileSystem) {
  const std::string& name = config.options->table;
  RefuseSameFile(name, fileSystem);
  const bool existed = fileSystem.IdentityOf(name).known;
  XlsxTable::Settings settings;
  settings.fileName = name;
  settings.okFileName = config.okFileName;
  settings.problemsFileName = config.problemsFileName;
  xlsxTable_ = std::make_unique<XlsxTable>(fileSystem, std::move(settings));
  xlsxFile_ = {name, fileSystem.IdentityOf(name), !existed};
  listeners_.Add(*xlsxTable_);
}

void RunFiles::OpenReport(const RunConfig& config, FileSystem& fileSystem) {
  const std::string& name = config.options->report;
  const std::optional<ReportForm> form = ReportFormOf(name);
  // The command line was checked before (BesideOutputsProblem): this is the last guard.
  if (!form) throw RunError(kErrorBadFileName);
  RefuseSameFile(name, fileSystem);
  OpenedOutput opened = fileSystem.OpenForWriting(name);
  reportFile_ = {name, opened.identity, opened.created};
  report_ = std::make_unique<RunReport>(std::move(opened.sink), *form);
  RunFacts& facts = report_->facts();
  facts.inputFile = config.inputFileName;
  facts.inputFormat = format_;
  facts.okFile = config.okFileName;
  facts.problemsFile = config.problemsFileName;
  facts.logFile = config.logFileName;
  facts.startLine = LineBeforeStart(config.startLine) + 1;
  facts.marcInput = marc_ != nullptr;
  if (marc_ != nullptr) marc_->SetSkipListener(report_.get());
  listeners_.Add(report_->collector());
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

RunFiles::Output& RunFiles::OpenBeside(const std::string& name, bool append,
                                       FileSystem& fileSystem) {
  RefuseSameFile(name, fileSystem);
  OpenedOutput opened = append ? fileSystem.OpenForAppend(name) : fileSystem.OpenForWriting(name);
  outputs_.push_back(std::make_unique<Output>(
      Output{opened.identity,
             std::make_unique<OutputStream>(std::move(opened.sink), OutputStream::kDefaultCapacity,
                                            opened.size),
             name, opened.created, opened.regular}));
  return *outputs_.back();
}

void RunFiles::RemoveCreated(FileSystem& fileSystem) noexcept {
  journal_.reset();
  // What is written whole is never written by a run refused at its start.
  if (xlsxTable_ != nullptr) xlsxTable_->Discard();
  xlsxTable_.reset();
  report_.reset();
  for (const WholeFile* whole : {&xlsxFile_, &reportFile_}) {
    if (!whole->created) continue;
    try {
      fileSystem.Remove(whole->name);
    } catch (const RunError&) {
      // Left behind empty, as after any other failure to open.
    }
  }
  if (journalCreated_) {
    try {
      fileSystem.Remove(journalName_);
    } catch (const RunError&) {
      // Left behind with its first note, which recovery finds fitting the files.
    }
  }
  for (const auto& output : outputs_) {
    output->stream->CloseQuietly();
    if (!output->created) continue;
    try {
      fileSystem.Remove(output->name);
    } catch (const RunError&) {
      // Left behind empty, as after any other failure to open.
    }
  }
  outputs_.clear();
}

void RunFiles::FinishMarcOut() {
  if (marcWriter_ != nullptr && marc_ != nullptr) marcWriter_->Finish(*marc_);
  // The rows whose line no record written back has marked yet (a run that ended early).
  if (tableWriter_ != nullptr) tableWriter_->Finish();
}

std::optional<ErrorNumber> RunFiles::CloseStreams() {
  std::optional<ErrorNumber> firstError;
  try {
    FinishMarcOut();
  } catch (const RunError& e) {
    firstError = e.number();
  }
  for (const auto& output : outputs_) {
    try {
      output->stream->Close();
    } catch (const RunError& e) {
      if (!firstError) firstError = e.number();
    }
  }
  try {
    if (xlsxTable_ != nullptr) xlsxTable_->Close();
  } catch (const RunError& e) {
    if (!firstError) firstError = e.number();
  }
  ReleaseInput();
  return firstError;
}

void RunFiles::CloseAll() {
  if (report_ != nullptr) report_->collector().HandOverTheRest();
  if (const std::optional<ErrorNumber> error = CloseStreams()) throw RunError(*error);
  if (journal_ == nullptr) return;
  journal_->Close();
  journal_.reset();
  // Not synced: the finished files are not either, and a clean end owes the disk nothing.
  fileSystem_->Remove(journalName_);
}

void RunFiles::CloseAtLineEnd() {
  if (lineEnds_ != nullptr) lineEnds_->NoteLast();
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

void RunFiles::CloseAfterError() noexcept {
  try {
    if (lineEnds_ != nullptr) lineEnds_->NoteLast();
  } catch (const RunError&) {
    // The files could not be made to hold the line end: the notes before it stand.
  }
  CloseQuietly();
}

void RunFiles::CloseQuietly() noexcept {
  try {
    if (tableWriter_ != nullptr) tableWriter_->Finish();
  } catch (const RunError&) {
    // The table's rows that waited are as lost as the rest of a failing stream's bytes.
  }
  for (const auto& output : outputs_) output->stream->CloseQuietly();
  try {
    if (xlsxTable_ != nullptr) xlsxTable_->Close();
  } catch (const RunError&) {
    // The way out that called this reports its own outcome.
  }
  ReleaseInput();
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
