// Reading the lines into batches, polling between them, and ending the run as one thread would.
#include "parallel/parallel_line_loop.h"

#include <algorithm>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "loop/line_block.h"
#include "loop/loop_text.h"
#include "loop/polls.h"
#include "parallel/pipeline.h"
#include "platform/threads.h"

namespace udcsplit {
namespace {

// What the reading of the input ended with.
enum class ReadEnd { kMore, kEndOfInput, kFailed, kStopped };

// The main thread's own view of the lines: the reader never touches the state of the lines
// being analysed.
struct Reader {
  int64_t lineNumber = 0;
  int64_t idWidth = 0;  // in force after the last line read
  Text line;
};

// Reads lines into `batch` until it is full or the input ends, a read fails or a key stops the
// run. The steps and their order are the one-thread loop's, with the analysis left out.
ReadEnd FillBatch(const LoopRun& run, const MarcPieces& marc, Reader& reader, Batch& batch) {
  LineSource& input = run.input;
  while (!batch.Full()) {
    for (std::string_view note = input.TakeNote(); !note.empty(); note = input.TakeNote()) {
      batch.AddNote(note);
    }
    ++reader.lineNumber;
    try {
      input.ReadLine(reader.line);
    } catch (const RunError& e) {
      batch.MarkReadError(e.number(), false);
      return ReadEnd::kFailed;
    } catch (const SignalExit&) {
      // The wait for the line's bytes ended: the line was never read.
      --reader.lineNumber;
      throw;
    }
    batch.AddLine(reader.line);
    if (marc.pieces != nullptr) marc.source->SetListener(&batch.Pieces());
    bool atEnd;
    try {
      atEnd = input.AtEnd();
    } catch (const RunError& e) {
      batch.MarkReadError(e.number(), true);
      return ReadEnd::kFailed;
    }
    run.console.NoteProgress(reader.lineNumber, input.Position());
    const int64_t ownIdWidth = input.LineIdWidth();
    batch.SetOwnIdWidth(ownIdWidth);
    if (run.config.Analyses(reader.lineNumber)) {
      reader.idWidth = CutWidth(reader.idWidth, ownIdWidth, reader.line);
    }
    if (atEnd) {
      batch.MarkEndOfInput();
      return ReadEnd::kEndOfInput;
    }
    if (PollBetweenLines(run.console)) return ReadEnd::kStopped;
  }
  return ReadEnd::kMore;
}

}  // namespace

int AnalysisThreads(int64_t requested, const Console& console) {
  if (requested > 0) return static_cast<int>(std::min<int64_t>(requested, kMaxJobs));
  if (console.SeesKeys()) return 1;
  return std::min(UsableCores(), kMaxDefaultJobs);
}

LoopEnd RunParallelLineLoop(const LoopRun& run, LineState& s, int threads, const MarcPieces& marc) {
  Reader reader{s.lineNumber, s.idWidth, {}};
  BatchPipeline pipeline({run.config, s.out, marc.pieces, run.lineEnds});
  // However the loop ends, what the input says from then on goes straight to its listener again,
  // before the batches it was told of are gone with the pipeline.
  struct ListenerBack {
    const MarcPieces& marc;
    void Now() const {
      if (marc.pieces != nullptr) marc.source->SetListener(marc.pieces);
    }
    ~ListenerBack() { Now(); }
  } listenerBack{marc};
  if (pipeline.Start(threads) == 0) return RunLineLoop(run, s);
  // While the main thread waits for the other threads, a signal still ends the run.
  const BatchPipeline::WhileWaiting whileWaiting = [&run] {
    if (const int signal = run.console.PendingSignal(); signal != 0) throw SignalExit{signal};
  };

  ReadEnd end = ReadEnd::kMore;
  BatchOutcome failure;
  try {
    Batch* batch = pipeline.FreeBatch(reader.lineNumber + 1, reader.idWidth, whileWaiting);
    // Pieces read before the first line belong before it.
    if (batch != nullptr && marc.pieces != nullptr) marc.source->SetListener(&batch->Pieces());
    try {
      if (run.input.AtEnd()) end = ReadEnd::kEndOfInput;
    } catch (const RunError& e) {
      // The first look at the input failed: a batch without lines carries the failure, so that
      // it is reported after what was written before, as every other error is.
      if (batch != nullptr) batch->MarkReadError(e.number(), true);
      end = ReadEnd::kFailed;
    }
    while (batch != nullptr) {
      if (end == ReadEnd::kMore) end = FillBatch(run, marc, reader, *batch);
      pipeline.Submit(batch);
      if (end != ReadEnd::kMore) break;
      batch = pipeline.FreeBatch(reader.lineNumber + 1, reader.idWidth, whileWaiting);
      if (batch != nullptr && marc.pieces != nullptr) marc.source->SetListener(&batch->Pieces());
    }
    failure = pipeline.Finish(whileWaiting);
  } catch (const SignalExit&) {
    // The run ends here: the state of the lines names the line read last, for the run's report.
    s.lineNumber = reader.lineNumber;
    throw;
  }
  // The pipeline is done: the notes of the records written back follow the lines.
  listenerBack.Now();
  s.lineNumber = reader.lineNumber;
  if (failure) {
    s.locationLabel = failure.label;
    s.lineNumber = failure.lineNumber;
    throw RunError(*failure.error);
  }
  if (end == ReadEnd::kStopped) return LoopEnd::kStopped;
  LogInputNotes(run, s.out);
  EndOfInput(run, s.out);
  return LoopEnd::kEndOfInput;
}

}  // namespace udcsplit
