// A batch of input lines for a run on several threads: read on the main thread, analysed on an
// analysis thread into output buffers of its own, and handed to the run's files by the writer
// thread, batch after batch in input order.
//
// A line's records and log lines depend only on the line, its number, whether it is the last,
// and the item id width in force when it starts: the analysis sets every working field before it
// reads it. So a batch can be analysed on any thread, on a RunState of its own, once the reader
// has told it the id width in force at its first line.
//
// A batch's buffers are large enough for a batch of ordinary lines. When one fills up all the
// same (long lines with many components), its bytes go to the run's file as soon as every
// earlier batch is written, with the analysis thread waiting for that turn: memory stays bounded
// whatever the lines hold.
#ifndef UDCSPLIT_RUN_PARALLEL_BATCH_H_
#define UDCSPLIT_RUN_PARALLEL_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "base/run_state.h"
#include "output/number_format.h"
#include "output/output_stream.h"

namespace udcsplit {

// Where an error ended a batch: the error report's number, step and line.
struct BatchError {
  std::optional<ErrorNumber> number;  // none: no error
  std::string_view label;
  int64_t lineNumber = 0;

  explicit operator bool() const { return number.has_value(); }
};

// The order in which batches reach the run's files.
class WriteTurns {
 public:
  virtual ~WriteTurns() = default;
  // Returns once every batch before `sequence` is written. Throws BatchCancelled when the run
  // stops before that.
  virtual void WaitForTurn(uint64_t sequence) = 0;
};

// A batch whose turn never comes: the run stopped.
struct BatchCancelled {};

// What one thread writes for every line of a batch (its buffers' write positions, the line it is
// at) stays off the cache lines of the batches of other threads: a cache line written by two
// cores in turn costs each write a trip between them.
inline constexpr size_t kApartBytes = 128;

class alignas(kApartBytes) Batch {
 public:
  // How many lines a batch holds at the most, and after how many input bytes it is closed early.
  static constexpr size_t kMaxLines = 512;
  static constexpr size_t kMaxInputBytes = size_t{16} * 1024;
  // The room of its output buffers: about twice what a batch of ordinary lines writes to the
  // log, and to the record files. The buffers are made once per batch, zeroed.
  static constexpr size_t kLogCapacity = size_t{384} * 1024;
  static constexpr size_t kRecordsCapacity = size_t{64} * 1024;

  // Output buffers for the distinct output streams of `run` (two names for one file share one).
  Batch(const RunState& run, WriteTurns& turns);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // The reader's side. A batch starts at line `firstLine`, with `idWidth` in force there.
  void Start(uint64_t sequence, int64_t firstLine, int64_t idWidth);
  void AddLine(std::string_view line);
  // The last line added is cut at its own id of `idWidth` bytes (a MARC field); 0: at the run's.
  void SetOwnIdWidth(int64_t idWidth) { ownIdWidths_.back() = idWidth; }
  // A line that the input has for the log before the next line added (a record it could not
  // read, say).
  void AddNote(std::string_view note);
  // The last line added is the last of the input.
  void MarkEndOfInput() { endsInput_ = true; }
  // Reading failed with `number`: reading the line after the last one added, or, with
  // `inEndTest`, looking for the end of the input right after the last line added.
  void MarkReadError(ErrorNumber number, bool inEndTest) {
    readError_ = number;
    readErrorInEndTest_ = inEndTest;
  }
  bool Full() const { return ends_.size() >= kMaxLines || text_.size() >= kMaxInputBytes; }
  uint64_t sequence() const { return sequence_; }
  // The number of the last line analysed whole.
  int64_t lastLine() const { return lastLine_; }

  // The analysis thread's side: analyses every line on `s`, a RunState of that thread's whose
  // dialog fields are the run's, until the batch ends or an error stops it. Its output goes to
  // the batch's buffers. Throws BatchCancelled when the run stops while the batch waits for its
  // turn.
  void Analyse(RunState& s, CounterForm& lineNumberForm);

  // Whether the analysis ended in an error: no batch after this one may reach a file.
  bool Failed() const { return static_cast<bool>(error_); }

  // The writer's side, in the turn of the first of `batches`, each the successor of the one
  // before and only the last of them Failed(): hands what their analysis wrote to the run's
  // files, in one write a file. Returns the error that ends the run there: the last batch's
  // analysis's, else a failed write (reported at the last line of the last batch).
  static BatchError WriteOut(std::span<Batch* const> batches);

 private:
  class Sink;
  struct alignas(kApartBytes) ApartStream {
    ApartStream(std::unique_ptr<ByteSink> sink, size_t capacity)
        : stream(std::move(sink), capacity) {}
    OutputStream stream;
  };
  struct Output {
    OutputStream* runStream;
    std::unique_ptr<ApartStream> own;
  };

  OutputStream* OwnStreamFor(const OutputStream* runStream) const;
  std::string_view Line(size_t k) const;
  // Logs the notes that come before line `k` (or, for k past the last line, after it).
  void LogNotesBefore(RunState& s, size_t k, size_t& next) const;
  void AnalyseLines(RunState& s, CounterForm& lineNumberForm);

  std::vector<Output> outputs_;
  std::vector<Sink*> sinks_;
  OutputStream* okFile_;
  OutputStream* problemsFile_;
  OutputStream* logFile_;

  uint64_t sequence_ = 0;
  int64_t firstLine_ = 0;
  int64_t idWidth_ = 0;
  std::string text_;            // the lines, one after the other
  std::vector<uint32_t> ends_;  // where each line ends in text_
  std::vector<int64_t> ownIdWidths_;
  struct Note {
    size_t beforeLine;  // the index of the line it comes before
    uint32_t end;       // where it ends in notes_
  };
  std::string notes_;
  std::vector<Note> noteEnds_;
  bool endsInput_ = false;
  std::optional<ErrorNumber> readError_;
  bool readErrorInEndTest_ = false;

  BatchError error_;
  int64_t lastLine_ = 0;  // the number of the last line analysed
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_PARALLEL_BATCH_H_
