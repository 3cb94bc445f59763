// The four files of a run and who owns them.
//
// Open() opens the input for reading and the three outputs for appending, in that order, and
// points the RunState at them. Two output names that are the same file share one stream, so
// their lines keep call order. An output that is the input file itself is refused with error 55
// before anything is written to it: appending to the file being read would read the records
// back as input and corrupt it.
#ifndef UDCSPLIT_RUN_RUN_FILES_H_
#define UDCSPLIT_RUN_RUN_FILES_H_

#include <memory>
#include <vector>

#include "base/line_source.h"
#include "base/run_state.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "output/output_stream.h"
#include "output/record_table.h"
#include "platform/files.h"

namespace udcsplit {

class RunFiles {
 public:
  RunFiles();
  ~RunFiles();

  // Opens the files named in `s`. A failure is thrown as RunError; the files opened before it
  // stay open (and a created output stays on disk, empty).
  void Open(RunState& s, FileSystem& fileSystem);
  // Flushes and closes every output stream once, and releases the input. Every stream is
  // closed even when one fails; the first failure is then thrown.
  void CloseAll();
  // Puts every buffered byte on disk without reporting failures: for the ways out that follow
  // an error already reported, or that report none.
  void CloseQuietly() noexcept;
  // Flushes every output, reporting the first failure.
  void FlushAll();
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
  OutputStream* OpenOutput(const std::string& name, FileSystem& fileSystem);
  OutputStream* OpenWhole(const std::string& name, FileSystem& fileSystem);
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
  };
  std::vector<Output> outputs_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_FILES_H_
