// The files of a run and who owns them.
//
// Open() opens the input for reading and the three outputs for appending, in that order, then
// the outputs made beside them, then the journal. Two output names that are the same file share
// one stream, so their lines keep call order. An output that is the input file itself, or the
// journal, is refused with error 55 before anything is written to it: appending to the file being
// read would read the records back as input and corrupt it. An output that another program holds
// locked is error 70. A journal that says an earlier run on these files did not finish is error
// 58 before any byte is written: a run started then would splice its records onto a part line.
// Whatever stops the opening, the outputs the run created for itself (and its journal) are
// removed again, so that it changes nothing.
//
// The outputs that a run writes whole when it ends, the table as a spreadsheet (--table=FILE.xlsx)
// and the report (--report), are made empty at the start and written at the end; a resumed run
// refuses with error 58 one that holds bytes, as it refuses the records written back, since it
// would write anew what an earlier run made there. Neither is one of the journal's files.
//
// When the three outputs are plain files the run keeps a journal beside the log
// (recovery/journal), made durable before the first line: the existing bytes of the files and
// the journal with its first note are on the disk, and so is the folder entry of every file the
// run created. Where the journal cannot be created for want of permission (a log in a folder the
// user may not write), the run goes on without one and says so in the log.
#ifndef UDCSPLIT_RUN_RUN_FILES_H_
#define UDCSPLIT_RUN_RUN_FILES_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/line_source.h"
#include "base/run_config.h"
#include "marc/kept_field.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "output/output_stream.h"
#include "output/record_listeners.h"
#include "output/record_sinks.h"
#include "output/record_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "recovery/journal.h"
#include "recovery/line_ends.h"
#include "report/xlsx_table.h"
#include "run/run_report.h"

namespace udcsplit {

// Why the opening refused the run with error 58.
enum class EarlierRun : uint8_t {
  kNone,
  kUnfinished,  // the journal beside the log says a run did not finish
  kMarcOut,     // a resumed run would write anew the records written back
  kXlsxTable,   // ... the table as a spreadsheet
  kReport,      // ... the report
};

class RunFiles {
 public:
  RunFiles();
  ~RunFiles();

  // Opens the files that `config` names; `clock` spaces the journal's notes. A failure is
  // thrown as RunError, with nothing left behind that this opening created.
  void Open(const RunConfig& config, FileSystem& fileSystem, Clock& clock);
  // What error 58 of Open() was about.
  EarlierRun earlierRun() const { return earlierRun_; }
  // Whether the run goes on without a journal, for want of permission beside the log.
  bool journalRefused() const { return journalRefused_; }

  // REQUIRES: Open() returned. The run's three streams and its listener (none when nothing is
  // made beside the three files).
  RecordSinks sinks() const;
  LineSource& input() { return *input_; }
  // The report, when the run makes one.
  RunReport* report() const { return report_.get(); }
  // The MARC source and the records written back, when the input is MARC and written back.
  marc::MarcLineSource* marc() const { return marc_; }
  marc::PieceListener* marcPieces() const { return marcWriter_.get(); }
  LineEnds& lineEnds() { return *lineEnds_; }

  // The clean end of a run: flushes and closes every output stream once, releases the input
  // and removes the journal. Every stream is closed even when one fails; the first failure is
  // then thrown, and the journal stays.
  void CloseAll();
  // The end of a run stopped in the middle of a line: every buffered byte goes to the files,
  // the journal notes the end of the last line finished once the files hold it on the disk, and
  // stays for recovery. Failures are thrown as by CloseAll.
  void CloseAtLineEnd();
  // As CloseAtLineEnd, without reporting failures: for the ways out that report none.
  void CloseAtLineEndQuietly() noexcept;
  // The end after a run-time error: the journal notes the end of the last line finished when
  // the files can be made to hold it on the disk, then every buffered byte goes to the files
  // without reporting failures, and the journal stays.
  void CloseAfterError() noexcept;
  // Puts every buffered byte into the files without reporting failures, and keeps the journal as
  // it is: for the ways out that follow an error already reported.
  void CloseQuietly() noexcept;
  // The input's size in bytes when it is a regular file, else -1.
  int64_t InputSize() const { return inputSize_; }

  // Writes the report, when the run makes one, of the run that ended as `end`, with what the
  // files know of it (the records written back, the time since the opening). REQUIRES: the files
  // closed. A failure is thrown as RunError.
  void WriteReport(const ReportedEnd& end);
  // As WriteReport, without reporting a failure: for the ends whose own outcome is reported.
  void WriteReportQuietly(const ReportedEnd& end) noexcept;

  // What the summary says of MARC input and of the records written back; taken as the files
  // are closed.
  struct MarcCounts {
    bool marcInput = false;
    int64_t skippedRecords = 0;
    bool marcOut = false;
    int64_t rewrittenFields = 0;
    int64_t unchangedFields = 0;
    // Of the fields split cleanly but left as they were, how many for each reason.
    std::array<int64_t, marc::kKeptTexts.size()> keptFields{};
  };
  MarcCounts marcCounts() const;

 private:
  struct Output {
    FileIdentity identity;
    std::unique_ptr<OutputStream> stream;
    std::string name;
    bool created = false;
    bool regular = false;
  };

  void OpenAll(const RunConfig& config, FileSystem& fileSystem, Clock& clock);
  bool TableTracked() const;
  // Refuses a journal left by a run that did not finish (error 58).
  void RefuseUnfinishedRun(const RunConfig& config, FileSystem& fileSystem);
  OutputStream* OpenOutput(const std::string& name, size_t capacity, FileSystem& fileSystem);
  Output& OpenBeside(const std::string& name, bool append, FileSystem& fileSystem);
  // The outputs made beside the three files: the table, the records written back, the report.
  void OpenBesideOutputs(const RunConfig& config, FileSystem& fileSystem);
  // A file written from its beginning may be neither the input nor another output (error 55).
  void RefuseSameFile(const std::string& name, FileSystem& fileSystem) const;
  // A resumed run refuses to write anew a file written whole that holds bytes (error 58).
  void RefuseRewrite(const std::string& name, EarlierRun what, FileSystem& fileSystem);
  void OpenXlsxTable(const RunConfig& config, FileSystem& fileSystem);
  void OpenReport(const RunConfig& config, FileSystem& fileSystem);
  // Starts the journal, durably, with the files' offsets now as its first note.
  void OpenJournal(const RunConfig& config, FileSystem& fileSystem);
  void RemoveCreated(FileSystem& fileSystem) noexcept;
  // Closes every stream and the input; the first failure's number, if any.
  std::optional<ErrorNumber> CloseStreams();
  // Writes what the records written back still wait for, then the input not read yet.
  void FinishMarcOut();
  void ReleaseInput();

  std::unique_ptr<LineSource> input_;
  marc::MarcLineSource* marc_ = nullptr;
  InputFormat format_ = InputFormat::kText;
  OutputStream* ok_ = nullptr;
  OutputStream* problems_ = nullptr;
  OutputStream* log_ = nullptr;
  Output* table_ = nullptr;
  bool tableContinued_ = false;  // a resumed run goes on with the table its files go with
  std::unique_ptr<RecordTable> tableWriter_;
  // The outputs written whole at the end, by name, with whether the opening made them.
  struct WholeFile {
    std::string name;
    FileIdentity identity;
    bool created = false;
  };
  std::unique_ptr<XlsxTable> xlsxTable_;
  WholeFile xlsxFile_;
  std::unique_ptr<RunReport> report_;
  WholeFile reportFile_;
  Clock* clock_ = nullptr;
  int64_t openedAt_ = 0;  // the clock's milliseconds when the files were opened
  std::unique_ptr<marc::MarcWriter> marcWriter_;
  RecordListeners listeners_;
  // Where the records are counted when listeners hear of them but no report is made.
  mutable RecordCounts unreadCounts_;
  MarcCounts counts_;
  FileIdentity inputIdentity_;
  int64_t inputSize_ = -1;
  std::vector<std::unique_ptr<Output>> outputs_;
  FileSystem* fileSystem_ = nullptr;
  std::unique_ptr<Journal> journal_;
  std::string journalName_;
  bool journalCreated_ = false;
  bool journalRefused_ = false;
  EarlierRun earlierRun_ = EarlierRun::kNone;
  std::unique_ptr<LineEnds> lineEnds_;
};

// The line before the first one a start line of `startLine` analyses (line n is analysed when
// startLine <= n).
int64_t LineBeforeStart(double startLine);

// The command line of a batch run that goes on with the run `config` describes, its start line
// left out: what the journal keeps for --resume.
std::vector<std::string> ResumeArguments(const RunConfig& config);

// The usage error, translated, of outputs beside the three files that cannot be made as named: a
// report whose name ends in neither .html nor .json, an .xlsx table in a build without
// libxlsxwriter. Empty when there is none.
std::string BesideOutputsProblem(const Options& options);

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_FILES_H_
