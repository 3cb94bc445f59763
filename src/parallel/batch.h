// A batch of input lines for a run on several threads: read on the main thread, analysed on an
// analysis thread into output buffers of its own, and handed to the run's files by the writer
// thread, batch after batch in input order. Only the writer thread writes the run's files.
//
// A line's records and log lines depend only on the line, its number, whether it is the last,
// and the item id width in force when it starts: the analysis sets every working field before it
// reads it. So a batch can be analysed on any thread, on a LineState of its own, once the reader
// has told it the id width in force at its first line.
//
// A batch's buffers are large enough for a batch of ordinary lines. When one fills up all the
// same (long lines with many components), its bytes go to segments of the run's bounded pool,
// which the writer thread writes as soon as every earlier batch is written: memory stays bounded
// whatever the lines hold.
#ifndef UDCSPLIT_PARALLEL_BATCH_H_
#define UDCSPLIT_PARALLEL_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/line_state.h"
#include "base/run_error.h"
#include "output/apart.h"
#include "output/number_format.h"
#include "output/output_stream.h"
#include "output/record_sinks.h"
#include "parallel/batch_events.h"
#include "parallel/overflow.h"

namespace udcsplit {

// How a batch ended: every line analysed, or an error (the error report's number, step and line)
// after which nothing more of the run may reach a file.
struct BatchOutcome {
  std::optional<ErrorNumber> error;  // none: the batch is whole
  std::string_view label;
  int64_t lineNumber = 0;

  explicit operator bool() const { return error.has_value(); }
};

// What one thread writes for every line of a batch (its buffers' write positions, the line it is
// at) stays off the cache lines of the batches of other threads (output/apart.h).
class alignas(kApartBytes) Batch {
 public:
  // How many lines a batch holds at the most, and after how many input bytes it is closed early.
  static constexpr size_t kMaxLines = 512;
  static constexpr size_t kMaxInputBytes = size_t{16} * 1024;
  // The room of its output buffers: about twice what a batch of ordinary lines writes to the
  // log, and to the record files. The buffers are made once per batch, zeroed.
  static constexpr size_t kLogCapacity = size_t{384} * 1024;
  static constexpr size_t kRecordsCapacity = size_t{64} * 1024;

  // Output buffers for the distinct streams of `run` (two names for one file share one), in the
  // order of Streams(run); what outgrows them goes to `overflow`. `events` says whether the run
  // has listeners, whose events the batch then keeps; where the run counts its records, the
  // batch counts its own.
  Batch(const RecordSinks& run, OverflowQueue& overflow, bool events);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // The distinct streams of `run`, in the order a batch's outputs follow.
  static std::vector<OutputStream*> Streams(const RecordSinks& run);

  // The reader's side. A batch starts at line `firstLine`, with `idWidth` in force there.
  void Start(uint64_t sequence, int64_t firstLine, int64_t idWidth);
  void AddLine(std::string_view line);
  // The last line added is cut at its own id of `idWidth` bytes (a MARC field); 0: at the run's.
  void SetOwnIdWidth(int64_t idWidth) { ownIdWidths_.back() = idWidth; }
  // A line that the input has for the log before the next line added (a record it could not
  // read, say).
  void AddNote(std::string_view note);
  // The pieces of MARC input read from now on come before the next line added.
  marc::PieceListener& Pieces() {
    events_.NoteLineIndex(ends_.size());
    return events_;
  }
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
  int64_t firstLine() const { return firstLine_; }
  // The number of the last line analysed whole.
  int64_t lastLine() const { return lastLine_; }

  // The analysis thread's side: analyses every line on `s`, a LineState of that thread's, until
  // the batch ends or an error stops it. Its output goes to the batch's buffers.
  void Analyse(LineState& s, CounterForm& lineNumberForm);
  const BatchOutcome& outcome() const { return outcome_; }

  // The writer's side, once the analysis is done: what the batch wrote to its `output`-th
  // stream after its overflow, and its events. The bytes stay valid until the batch starts
  // again.
  std::string_view TakeOutput(size_t output) { return outputs_[output]->stream.TakeBuffered(); }
  // How many bytes the batch wrote to its `output`-th stream in all, and up to the end of its
  // last line analysed whole (where an error ends it, that line's own part is after it).
  uint64_t Bytes(size_t output) const {
    return outputs_[output]->stream.Position() - startPositions_[output];
  }
  uint64_t BytesThroughLastLine(size_t output) const { return lineEndBytes_[output]; }
  BatchEvents& events() { return events_; }
  const RecordCounts& counts() const { return counts_; }

 private:
  class Sink;
  struct alignas(kApartBytes) ApartStream {
    ApartStream(std::unique_ptr<ByteSink> sink, size_t capacity)
        : stream(std::move(sink), capacity) {}
    OutputStream stream;
  };

  std::string_view Line(size_t k) const;
  // Logs the notes that come before line `k` (or, for k past the last line, after it).
  void LogNotesBefore(LineState& s, size_t k, size_t& next) const;
  void AnalyseLines(LineState& s, CounterForm& lineNumberForm);

  std::vector<std::unique_ptr<ApartStream>> outputs_;
  RecordSinks sinks_;  // the batch's own streams, in the run's roles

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

  BatchEvents events_;
  RecordCounts counts_;
  BatchOutcome outcome_;
  int64_t lastLine_ = 0;
  std::vector<uint64_t> startPositions_;  // of the own streams, as the batch started
  std::vector<uint64_t> lineEndBytes_;    // at the end of the last line analysed whole
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_BATCH_H_
