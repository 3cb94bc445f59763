// The four files of a run and who owns them.
//
// Open() opens the input for reading and the three outputs for appending, in that order, and
// points the RunState at them. Two output names that are the same file share one stream, so
// their lines keep call order. An output that is the input file itself is refused with error 55
// before anything is written to it: appending to the file being read would read the records
// back as input and corrupt it. An output that another program holds locked is error 70: the
// run opens nothing more, and the outputs it created for itself are removed again, so that it
// changes nothing. When the three outputs are plain files, Open() starts the journal beside the
// log (output/journal).
#ifndef UDCSPLIT_RUN_RUN_FILES_H_
#define UDCSPLIT_RUN_RUN_FILES_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/line_source.h"
#include "base/run_state.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "output/journal.h"
#include "output/output_stream.h"
#include "output/record_table.h"
#include "platform/files.h"

namespace udcsplit {

class RunFiles {
 public:
  RunFiles();
  ~RunFiles();

  // Opens the files named in `s`. A failure is thrown as RunError; the files opened before it
  // stay open (and a created output stays on disk, empty), but for error 70.
  void Open(RunState& s, FileSystem& fileSystem);
  // The clean end of a run: flushes and closes every output stream once, releases the input
  // and removes the journal. Every stream is closed even when one fails; the first failure is
  // then thrown, and the journal stays.
  void CloseAll();
  // The end of a run stopped in the middle of a line: every buffered byte goes to the files,
  // the journal notes `last`, the end of the last line finished, and stays for recovery.
  // Failures are thrown as by CloseAll.
  void CloseAtLineEnd(const LineEnd& last);
  // As CloseAtLineEnd, without reporting failures: for the ways out that report none.
  void CloseAtLineEndQuietly(const LineEnd& last) noexcept;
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
  void OpenJournal(RunState& s, FileSystem& fileSystem);
  void RemoveCreated(FileSystem& fileSystem) noexcept;
  // Closes every stream and the input; the first failure's number, if any.
  std::optional<ErrorNumber> CloseStreams();
  // Writes what the records written back still wait for, then the input not read yet.
  void FinishMarcOut();
  void ReleaseInput();
  // The table and the records written back, fed by the record tap.
  void OpenBesideOutputs(RunState& s, FileSystem& fileSystem);

  std::unique_ptr<LineSource> input_;
  marc::MarcLineSource* marc_ = nullptr;
  marc::InputFormat format_ = marc::InputFormat::kText;
  std::unique_ptr<RecordTable> table_;
  std::unique_ptr<marc::MarcWriter> marcWriter_;
  std::unique_ptr<RecordTap> taps_;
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
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_FILES_H_
