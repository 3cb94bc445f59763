// The files of a run and who owns them.
//
// Open() opens the input for reading and the three outputs for appending, in that order. Two
// output names that are the same file share one stream, so their lines keep call order. An output
// that is the input file itself is refused with error 55 before anything is written to it:
// appending to the file being read would read the records back as input and corrupt it. An
// output that another program holds locked is error 70: the run opens nothing more, and the
// outputs it created for itself are removed again, so that it changes nothing. When the three
// outputs are plain files, Open() starts the journal beside the log (recovery/journal). Then the
// outputs made beside the three files are opened, each a listener of the records.
#ifndef UDCSPLIT_RUN_RUN_FILES_H_
#define UDCSPLIT_RUN_RUN_FILES_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/line_source.h"
#include "base/run_config.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "output/output_stream.h"
#include "output/record_listeners.h"
#include "output/record_sinks.h"
#include "output/record_table.h"
#include "platform/files.h"
#include "recovery/journal.h"
#include "recovery/line_ends.h"

namespace udcsplit {

class RunFiles {
 public:
  RunFiles();
  ~RunFiles();

  // Opens the files that `config` names. A failure is thrown as RunError; the files opened
  // before it stay open (and a created output stays on disk, empty), but for error 70.
  void Open(const RunConfig& config, FileSystem& fileSystem);

  // REQUIRES: Open() returned. The run's three streams and its listener (none when nothing is
  // made beside the three files).
  RecordSinks sinks() const;
  LineSource& input() { return *input_; }
  // The MARC source and the records written back, when the input is MARC and written back.
  marc::MarcLineSource* marc() const { return marc_; }
  marc::PieceListener* marcPieces() const { return marcWriter_.get(); }
  LineEnds& lineEnds() { return *lineEnds_; }

  // The clean end of a run: flushes and closes every output stream once, releases the input
  // and removes the journal. Every stream is closed even when one fails; the first failure is
  // then thrown, and the journal stays.
  void CloseAll();
  // The end of a run stopped in the middle of a line: every buffered byte goes to the files,
  // the journal notes the end of the last line finished, and stays for recovery.
  // Failures are thrown as by CloseAll.
  void CloseAtLineEnd();
  // As CloseAtLineEnd, without reporting failures: for the ways out that report none.
  void CloseAtLineEndQuietly() noexcept;
  // Puts every buffered byte on disk without reporting failures, and keeps the journal as it
  // is: for the ways out that follow an error already reported.
  void CloseQuietly() noexcept;
  // The input's size in bytes when it is a regular file, else -1.
  int64_t InputSize() const { return inputSize_; }

  // What the summary says of MARC input and of the records written back; taken as the files
  // are closed.
  struct MarcCounts {
    bool marcInput = false;
    int64_t skippedRecords = 0;
    bool marcOut = false;
    int64_t rewrittenFields = 0;
    int64_t unchangedFields = 0;
  };
  MarcCounts marcCounts() const;

 private:
  OutputStream* OpenOutput(const std::string& name, size_t capacity, FileSystem& fileSystem);
  OutputStream* OpenWhole(const std::string& name, FileSystem& fileSystem);
  // Starts the journal with the note `start`, where the files stand as the run begins.
  void OpenJournal(const RunConfig& config, FileSystem& fileSystem, const LineEnd& start);
  void RemoveCreated(FileSystem& fileSystem) noexcept;
  // Closes every stream and the input; the first failure's number, if any.
  std::optional<ErrorNumber> CloseStreams();
  // Writes what the records written back still wait for, then the input not read yet.
  void FinishMarcOut();
  void ReleaseInput();
  // The outputs made beside the three files: the table and the records written back.
  void OpenBesideOutputs(const RunConfig& config, FileSystem& fileSystem);

  std::unique_ptr<LineSource> input_;
  marc::MarcLineSource* marc_ = nullptr;
  InputFormat format_ = InputFormat::kText;
  OutputStream* ok_ = nullptr;
  OutputStream* problems_ = nullptr;
  OutputStream* log_ = nullptr;
  std::unique_ptr<RecordTable> table_;
  std::unique_ptr<marc::MarcWriter> marcWriter_;
  RecordListeners listeners_;
  MarcCounts counts_;
  FileIdentity inputIdentity_;
  int64_t inputSize_ = -1;
  struct Output {
    FileIdentity identity;
    std::unique_ptr<OutputStream> stream;
    std::string name;
    bool created = false;
    bool regular = false;
  };
  std::vector<Output> outputs_;
  FileSystem* fileSystem_ = nullptr;
  std::unique_ptr<Journal> journal_;
  std::string journalName_;
  std::unique_ptr<LineEnds> lineEnds_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_FILES_H_
