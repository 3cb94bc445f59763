// The outputs beside the three files, each behind the one interface: the table (CSV or a
// spreadsheet), the MARC records written back, the report.
#include "run/side_outputs.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "base/run_error.h"
#include "base/translatable.h"
#include "marc/record_editions.h"
#include "output/check_file.h"
#include "output/record_table.h"
#include "report/facets_file.h"
#include "report/report.h"
#include "report/xlsx_table.h"

namespace udcsplit {
namespace {

// The hints of batch mode after error 58, new texts, English here and translated for the user.
constexpr const char* kMarcOutHint =
    N_("udcsplit: %s holds the records that an earlier run wrote back; a resumed run would write "
       "them anew. Give --marc-out another name.");
constexpr const char* kXlsxTableHint =
    N_("udcsplit: %s holds the spreadsheet table that an earlier run wrote; a resumed run would "
       "write it anew. Move it away first, or give --table another name.");
constexpr const char* kReportHint =
    N_("udcsplit: %s holds the report that an earlier run wrote; a resumed run would write it "
       "anew. Move it away first, or give --report another name.");

// Beside records written back, the table says what became of each line's field there.
bool TableMarked(const SideOutputContext& context) {
  return !context.config.options->marcOut.empty() && context.marc != nullptr;
}

// The edition column of a table over MARC input, from the records' pieces.
void TellEditions(SideOutputContext& context, marc::RecordEditions& editions, TableRows& rows) {
  if (context.marc == nullptr) return;
  context.pieces.Add(editions);
  rows.TellEditions([&editions](int64_t line) {
    const marc::RecordEditions::Record* record = editions.RecordOf(line);
    return record != nullptr ? std::string_view(record->text) : std::string_view();
  });
}

// The CSV table: appended to by a resumed run, which goes on with the table its files go with.
class CsvTableOutput : public SideOutput {
 public:
  explicit CsvTableOutput(SideOutputContext& context, const std::string& name)
      : stream_(Open(context, name)),
        table_(stream_, context.config.okFileName, context.config.problemsFileName,
               stream_.Position() == 0 || !context.resumed, TableMarked(context)) {
    context.table = &table_;
    TellEditions(context, editions_, table_);
  }

  RecordListener* listener() override { return &table_; }
  Journalled journalled() override { return {"table", &stream_, &table_}; }
  // The rows whose line no record written back has marked yet (a run that ended early).
  void Finish(SideEnding /*ending*/) override { table_.Finish(); }

 private:
  static OutputStream& Open(SideOutputContext& context, const std::string& name) {
    const bool goesOn = context.resumed && context.fileSystem.IdentityOf(name).known;
    return context.files.OpenStream(name, goesOn);
  }

  OutputStream& stream_;
  RecordTable table_;
  marc::RecordEditions editions_;
};

class XlsxTableOutput : public SideOutput {
 public:
  XlsxTableOutput(SideOutputContext& context, const std::string& name)
      : table_(Open(context, name)) {
    context.files.Track(name, !existed_);
    context.table = table_.get();
    TellEditions(context, editions_, *table_);
  }

  RecordListener* listener() override { return table_.get(); }
  void Finish(SideEnding /*ending*/) override { table_->Finish(); }
  void Close() override { table_->Close(); }
  void Discard() noexcept override { table_->Discard(); }

 private:
  std::unique_ptr<XlsxTable> Open(SideOutputContext& context, const std::string& name) {
    context.files.RefuseSameFile(name);
    existed_ = context.fileSystem.IdentityOf(name).known;
    XlsxTable::Settings settings;
    settings.fileName = name;
    settings.okFileName = context.config.okFileName;
    settings.problemsFileName = context.config.problemsFileName;
    settings.marked = TableMarked(context);
    return std::make_unique<XlsxTable>(context.fileSystem, std::move(settings));
  }

  bool existed_ = false;
  std::unique_ptr<XlsxTable> table_;
  marc::RecordEditions editions_;
};

// The check file: appended to by a resumed run, as the CSV table is.
class CheckFileOutput : public SideOutput {
 public:
  CheckFileOutput(SideOutputContext& context, const std::string& name)
      : stream_(context.files.OpenStream(
            name, context.resumed && context.fileSystem.IdentityOf(name).known)),
        check_(stream_, stream_.Position() == 0 || !context.resumed) {}

  RecordListener* listener() override { return &check_; }
  Journalled journalled() override { return {"check", &stream_}; }

 private:
  OutputStream& stream_;
  CheckFile check_;
};

// The facets file: appended to by a resumed run, as the CSV table is.
class FacetsOutput : public SideOutput {
 public:
  FacetsOutput(SideOutputContext& context, const std::string& name)
      : stream_(context.files.OpenStream(
            name, context.resumed && context.fileSystem.IdentityOf(name).known)),
        facets_(stream_) {
    if (context.marc != nullptr) context.pieces.Add(facets_);
  }

  RecordListener* listener() override { return &facets_; }
  Journalled journalled() override { return {"facets", &stream_, &facets_}; }
  void Finish(SideEnding /*ending*/) override { facets_.Finish(); }

 private:
  OutputStream& stream_;
  FacetsFile facets_;
};

// The records written back; for a text input the file stays empty.
class MarcOutOutput : public SideOutput {
 public:
  MarcOutOutput(SideOutputContext& context, const std::string& name)
      : out_(context.files.OpenStream(name, false)), input_(context.marc) {
    if (input_ == nullptr) return;
    writer_ = std::make_unique<marc::MarcWriter>(out_, context.format);
    context.pieces.AddLast(*writer_);
    if (TableRows* table = context.table) {
      writer_->TellLineMarks(
          [table](int64_t line, std::string_view mark) { table->MarkLine(line, mark); });
    }
    context.marcWriter = writer_.get();
  }

  RecordListener* listener() override { return writer_.get(); }
  // After a run-time error the records stop where the run stopped: the error may be this file's.
  void Finish(SideEnding ending) override {
    if (writer_ != nullptr && ending == SideEnding::kWhole) writer_->Finish(*input_);
  }

 private:
  OutputStream& out_;
  marc::MarcLineSource* input_;
  std::unique_ptr<marc::MarcWriter> writer_;
};

class ReportOutput : public SideOutput {
 public:
  ReportOutput(SideOutputContext& context, const std::string& name) {
    const std::optional<ReportForm> form = ReportFormOf(name);
    // The command line was checked before (BesideOutputsProblem): this is the last guard.
    if (!form) throw RunError(kErrorBadFileName);
    context.files.RefuseSameFile(name);
    OpenedOutput opened = context.fileSystem.OpenForWriting(name);
    context.files.Track(name, opened.created);
    report_ = std::make_unique<RunReport>(std::move(opened.sink), *form);
    const RunConfig& config = context.config;
    RunFacts& facts = report_->facts();
    facts.inputFile = config.inputFileName;
    facts.inputFormat = context.format;
    facts.okFile = config.okFileName;
    facts.problemsFile = config.problemsFileName;
    facts.logFile = config.logFileName;
    facts.startLine = context.lineBeforeStart + 1;
    facts.marcInput = context.marc != nullptr;
    if (context.marc != nullptr) context.marc->SetSkipListener(report_.get());
    context.report = report_.get();
  }

  RecordListener* listener() override { return &report_->collector(); }
  // At a clean end the collector counts the last problems while the run's files close.
  void Finish(SideEnding ending) override {
    if (ending == SideEnding::kWhole) report_->collector().HandOverTheRest();
  }

 private:
  std::unique_ptr<RunReport> report_;
};

template <typename Output>
std::unique_ptr<SideOutput> Open(SideOutputContext& context, const std::string& name) {
  return std::make_unique<Output>(context, name);
}

std::optional<SideOutputPlan> PlanTable(const Options& options) {
  if (options.table.empty()) return std::nullopt;
  if (IsXlsxName(options.table)) {
    return SideOutputPlan{options.table, kXlsxTableHint, Open<XlsxTableOutput>};
  }
  return SideOutputPlan{options.table, nullptr, Open<CsvTableOutput>};
}

std::optional<SideOutputPlan> PlanCheck(const Options& options) {
  if (options.check.empty()) return std::nullopt;
  return SideOutputPlan{options.check, nullptr, Open<CheckFileOutput>};
}

std::optional<SideOutputPlan> PlanFacets(const Options& options) {
  if (options.facets.empty()) return std::nullopt;
  return SideOutputPlan{options.facets, nullptr, Open<FacetsOutput>};
}

std::optional<SideOutputPlan> PlanMarcOut(const Options& options) {
  if (options.marcOut.empty()) return std::nullopt;
  return SideOutputPlan{options.marcOut, kMarcOutHint, Open<MarcOutOutput>};
}

std::optional<SideOutputPlan> PlanReport(const Options& options) {
  if (options.report.empty()) return std::nullopt;
  return SideOutputPlan{options.report, kReportHint, Open<ReportOutput>};
}

// The table first, so that the records written back can mark its lines.
constexpr SideOutputRow kRows[] = {PlanTable, PlanCheck, PlanFacets, PlanMarcOut, PlanReport};

}  // namespace

std::span<const SideOutputRow> SideOutputRows() { return {kRows, std::size(kRows)}; }

}  // namespace udcsplit
