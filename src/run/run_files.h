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
// The outputs beside the three files are the rows of run/side_outputs. Those written from their
// beginning (the table as a spreadsheet, the records written back, the report) are made empty
// at the start; a resumed run refuses with error 58 one that holds bytes, since it would write
// anew what an earlier run made there. The CSV table in a plain file is one of the journal's
// files, and a resumed run goes on with it.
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
#include "base/run_error.h"
#include "marc/kept_field.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "marc/piece_listeners.h"
#include "output/output_stream.h"
#include "output/record_listeners.h"
#include "output/record_sinks.h"
#include "output/side_output.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "recovery/journal.h"
#include "recovery/line_ends.h"
#include "run/run_report.h"
#include "run/side_outputs.h"

namespace udcsplit {

// Why the opening refused the run with error 58: the journal of a run that did not finish, or an
// output that a resumed run would write anew (its hint, translatable, %s its file).
struct EarlierRun {
  bool unfinished = false;
  const char* rewriteHint = nullptr;
  std::string file;

  bool refused() const { return unfinished || rewriteHint != nullptr; }
};

class RunFiles : private SideFiles {
 public:
  RunFiles();
  ~RunFiles() override;

  // Opens the files that `config` names; `clock` spaces the journal's notes. A failure is
  // thrown as RunError, with nothing left behind that this opening created.
  void Open(const RunConfig& config, FileSystem& fileSystem, Clock& clock);
  // What error 58 of Open() was about.
  const EarlierRun& earlierRun() const { return earlierRun_; }
  // Whether the run goes on without a journal, for want of permission beside the log.
  bool journalRefused() const { return journalRefused_; }

  // REQUIRES: Open() returned. The run's three streams and its listener (none when nothing is
  // made beside the three files).
  RecordSinks sinks() const;
  LineSource& input() { return *input_; }
  // The report, when the run makes one.
  RunReport* report() const { return report_; }
  // The MARC source and the records written back, when the input is MARC and written back.
  marc::MarcLineSource* marc() const { return marc_; }
  marc::PieceListener* marcPieces() { return pieces_.empty() ? nullptr : &pieces_; }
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
  // A file the run opened by its name, with whether the opening made it.
  struct Output {
    FileIdentity identity;
    std::unique_ptr<OutputStream> stream;  // none for a file an output writes itself
    std::string name;
    bool created = false;
    bool regular = false;
  };

  void OpenAll(const RunConfig& config, FileSystem& fileSystem, Clock& clock);
  // Refuses a journal left by a run that did not finish (error 58).
  void RefuseUnfinishedRun(const RunConfig& config, FileSystem& fileSystem);
  OutputStream* OpenOutput(const std::string& name, size_t capacity, FileSystem& fileSystem);
  // The outputs made beside the three files, as the rows of run/side_outputs plan them.
  void OpenSideOutputs(const RunConfig& config, FileSystem& fileSystem);
  // A resumed run refuses to write anew a file written whole that holds bytes (error 58).
  void RefuseRewrite(const std::string& name, const char* hint, FileSystem& fileSystem);
  // The files that the journal keeps, the three record files first.
  std::vector<JournalledFile> JournalFiles() const;
  const Output* OutputOf(const OutputStream* stream) const;
  // Starts the journal, durably, with the files' offsets now as its first note.
  void OpenJournal(const RunConfig& config, FileSystem& fileSystem);
  void RemoveCreated(FileSystem& fileSystem) noexcept;
  // Finishes the outputs beside the three files, last first, then closes every stream, every
  // output's own file and the input, every step however the ones before it went.
  FirstError CloseStreams(SideEnding ending);
  void ReleaseInput();

  // SideFiles, for the outputs beside the three files.
  OutputStream& OpenStream(const std::string& name, bool append) override;
  void RefuseSameFile(const std::string& name) override;
  void Track(const std::string& name, bool created) override;

  std::unique_ptr<LineSource> input_;
  marc::MarcLineSource* marc_ = nullptr;
  InputFormat format_ = InputFormat::kText;
  OutputStream* ok_ = nullptr;
  OutputStream* problems_ = nullptr;
  OutputStream* log_ = nullptr;
  std::vector<std::unique_ptr<SideOutput>> sideOutputs_;
  bool closed_ = false;          // the side outputs finished and every stream closed
  marc::PieceListeners pieces_;  // of the outputs that hear the MARC input's pieces
  RunReport* report_ = nullptr;
  marc::MarcWriter* marcWriter_ = nullptr;
  Clock* clock_ = nullptr;
  int64_t openedAt_ = 0;  // the clock's milliseconds when the files were opened
  RecordListeners listeners_;
  // Where the records are counted when listeners hear of them but no report is made.
  RecordCounts unreadCounts_;
  RecordTap tap_;
  MarcCounts counts_;
  FileIdentity inputIdentity_;
  int64_t inputSize_ = -1;
  std::vector<std::unique_ptr<Output>> outputs_;
  FileSystem* fileSystem_ = nullptr;
  std::vector<JournalledFile> journalFiles_;  // built once, for the journal and the line ends
  std::unique_ptr<Journal> journal_;
  std::string journalName_;
  bool journalCreated_ = false;
  bool journalRefused_ = false;
  EarlierRun earlierRun_;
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
