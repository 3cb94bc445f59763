// Reading the lines into batches, polling between them, and ending the run as one thread would.
#include "run/parallel_line_loop.h"

#include <algorithm>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "output/log.h"
#include "platform/text_file_reader.h"
#include "platform/threads.h"
#include "run/parallel_pipeline.h"
#include "run/polls.h"
#include "run/run_text.h"

namespace udcsplit {
namespace {

// What the reading of the input ended with.
enum class ReadEnd { kMore, kEndOfInput, kFailed, kStopped };

// Reads lines into `batch` until it is full or the input ends, a read fails or a key stops the
// run. The steps and their order are the one-thread loop's, with the analysis left out.
ReadEnd FillBatch(RunState& s, Batch& batch) {
  while (!batch.Full()) {
    for (std::string_view note = s.inputFile->TakeNote(); !note.empty();
         note = s.inputFile->TakeNote()) {
      batch.AddNote(note);
    }
    ++s.lineNumber;
    try {
      s.inputFile->ReadLine(s.rest);
    } catch (const RunError& e) {
      batch.MarkReadError(e.number(), false);
      return ReadEnd::kFailed;
    }
    batch.AddLine(s.rest);
    bool atEnd;
    try {
      atEnd = s.inputFile->AtEnd();
    } catch (const RunError& e) {
      batch.MarkReadError(e.number(), true);
      return ReadEnd::kFailed;
    }
    s.console->NoteProgress(s.lineNumber, s.inputFile->Position());
    const int64_t ownIdWidth = s.inputFile->LineIdWidth();
    batch.SetOwnIdWidth(ownIdWidth);
    if (!(s.startLine > static_cast<double>(s.lineNumber))) {
      s.idWidth = ownIdWidth > 0 ? ownIdWidth : IdWidthAfter(s.idWidth, s.rest);
    }
    if (atEnd) {
      batch.MarkEndOfInput();
      return ReadEnd::kEndOfInput;
    }
    if (PollBetweenLines(s)) return ReadEnd::kStopped;
  }
  return ReadEnd::kMore;
}

}  // namespace

int AnalysisThreads(int requested, const Console& console) {
  if (requested > 0) return std::min(requested, kMaxJobs);
  if (console.SeesKeys()) return 1;
  return std::min(UsableCores(), kMaxDefaultJobs);
}

LoopEnd RunParallelLineLoop(RunState& s, int threads) {
  BatchPipeline pipeline(s);
  if (pipeline.Start(threads) == 0) return RunLineLoop(s);
  // While the main thread waits for the other threads, a signal still ends the run.
  const BatchPipeline::WhileWaiting whileWaiting = [&s] {
    if (const int signal = s.console->PendingSignal(); signal != 0) throw SignalExit{signal};
  };

  ReadEnd end = ReadEnd::kMore;
  try {
    if (s.inputFile->AtEnd()) end = ReadEnd::kEndOfInput;
  } catch (const RunError& e) {
    // The first look at the input failed: a batch without lines carries the failure, so that
    // it is reported after what was written before, as every other error is.
    Batch* batch = pipeline.FreeBatch(s.lineNumber + 1, s.idWidth, whileWaiting);
    if (batch != nullptr) {
      batch->MarkReadError(e.number(), true);
      pipeline.Submit(batch);
    }
    end = ReadEnd::kFailed;
  }
  while (end == ReadEnd::kMore) {
    Batch* batch = pipeline.FreeBatch(s.lineNumber + 1, s.idWidth, whileWaiting);
    if (batch == nullptr) break;  // a batch before failed
    end = FillBatch(s, *batch);
    pipeline.Submit(batch);
  }
  const BatchError failure = pipeline.Finish(whileWaiting);
  if (failure) {
    s.locationLabel = failure.label;
    s.lineNumber = failure.lineNumber;
    throw RunError(*failure.number);
  }
  if (end == ReadEnd::kStopped) return LoopEnd::kStopped;
  LogInputNotes(s);
  EndOfInput(s);
  return LoopEnd::kEndOfInput;
}

}  // namespace udcsplit
