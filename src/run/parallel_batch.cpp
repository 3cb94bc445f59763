// Reading into, analysing and writing out one batch of lines.
#include "run/parallel_batch.h"

#include <new>

#include "base/run_error.h"
#include "output/log.h"
#include "run/line_loop.h"
#include "run/polls.h"
#include "run/run_text.h"

namespace udcsplit {
namespace {

// The step in force when line `lineNumber` is read: the start of the run for the first line,
// the poll after the line before it for every other.
std::string_view LabelAtLineStart(int64_t lineNumber) {
  return lineNumber == 1 ? run_text::kStartLabel : kPollLabel;
}

}  // namespace

// Where a batch's output buffer goes when it is flushed: the run's stream, in the batch's turn.
// Only whole lines are passed on, the bytes after the last line end waiting for the next write,
// so that the run's files never end in the middle of a line however the run ends.
class Batch::Sink : public ByteSink {
 public:
  Sink(const Batch& batch, WriteTurns& turns, OutputStream* runStream)
      : batch_(batch), turns_(turns), runStream_(runStream) {}

  void Write(std::string_view bytes) override {
    if (dropping_) return;
    turns_.WaitForTurn(batch_.sequence());
    if (!tail_.empty()) {
      tail_.append(bytes);
      bytes = tail_;
    }
    const size_t whole = bytes.rfind('\n') + 1;  // 0 when there is no line end
    runStream_->AppendBlock(bytes.substr(0, whole));
    std::string rest(bytes.substr(whole));
    tail_.swap(rest);
  }
  void Close() override {}

  // The part line that the last write kept back.
  std::string_view Tail() const { return tail_; }
  void Reset() { tail_.clear(); }
  // What is left of a batch that is not written (the run stopped) is dropped, not flushed.
  void Drop() { dropping_ = true; }

 private:
  const Batch& batch_;
  WriteTurns& turns_;
  OutputStream* runStream_;
  std::string tail_;
  bool dropping_ = false;
};

Batch::Batch(const RunState& run, WriteTurns& turns) {
  for (OutputStream* runStream : {run.okFile, run.problemsFile, run.logFile}) {
    bool known = false;
    for (const Output& output : outputs_) known = known || output.runStream == runStream;
    if (known) continue;
    auto sink = std::make_unique<Sink>(*this, turns, runStream);
    sinks_.push_back(sink.get());
    const size_t capacity = runStream == run.logFile ? kLogCapacity : kRecordsCapacity;
    outputs_.push_back({runStream, std::make_unique<ApartStream>(std::move(sink), capacity)});
  }
  okFile_ = OwnStreamFor(run.okFile);
  problemsFile_ = OwnStreamFor(run.problemsFile);
  logFile_ = OwnStreamFor(run.logFile);
  text_.reserve(kMaxInputBytes + 256);
  ends_.reserve(kMaxLines);
}

Batch::~Batch() {
  for (Sink* sink : sinks_) sink->Drop();
}

OutputStream* Batch::OwnStreamFor(const OutputStream* runStream) const {
  for (const Output& output : outputs_) {
    if (output.runStream == runStream) return &output.own->stream;
  }
  return nullptr;
}

void Batch::Start(uint64_t sequence, int64_t firstLine, int64_t idWidth) {
  sequence_ = sequence;
  firstLine_ = firstLine;
  idWidth_ = idWidth;
  text_.clear();
  ends_.clear();
  ownIdWidths_.clear();
  notes_.clear();
  noteEnds_.clear();
  endsInput_ = false;
  readError_.reset();
  readErrorInEndTest_ = false;
  error_ = {};
  lastLine_ = firstLine - 1;
  for (Sink* sink : sinks_) sink->Reset();
}

void Batch::AddLine(std::string_view line) {
  text_.append(line);
  ends_.push_back(static_cast<uint32_t>(text_.size()));
  ownIdWidths_.push_back(0);
}

void Batch::AddNote(std::string_view note) {
  notes_.append(note);
  noteEnds_.push_back({ends_.size(), static_cast<uint32_t>(notes_.size())});
}

void Batch::LogNotesBefore(RunState& s, size_t k, size_t& next) const {
  for (; next < noteEnds_.size() && noteEnds_[next].beforeLine <= k; ++next) {
    const size_t begin = next == 0 ? 0 : noteEnds_[next - 1].end;
    LogLine(s, std::string_view(notes_).substr(begin, noteEnds_[next].end - begin));
  }
}

std::string_view Batch::Line(size_t k) const {
  const size_t begin = k == 0 ? 0 : ends_[k - 1];
  return std::string_view(text_).substr(begin, ends_[k] - begin);
}

// The steps of the one-thread line loop for each line, with the input already read.
void Batch::AnalyseLines(RunState& s, CounterForm& lineNumberForm) {
  size_t note = 0;
  for (size_t k = 0; k < ends_.size(); ++k) {
    LogNotesBefore(s, k, note);
    const bool last = k + 1 == ends_.size();
    ++s.lineNumber;
    s.locationLabel = LabelAtLineStart(s.lineNumber);
    s.rest.assign(Line(k));
    LogLineBlockStart(s, lineNumberForm);
    if (last && readErrorInEndTest_) throw RunError(*readError_);
    s.eofValue = last && endsInput_ ? -1 : 0;
    LogEofValue(s);
    if (!(s.startLine > static_cast<double>(s.lineNumber))) CutAndAnalyseLine(s, ownIdWidths_[k]);
    lastLine_ = s.lineNumber;
  }
  LogNotesBefore(s, ends_.size(), note);
  if (readError_) {
    // Reading the line after the last failed; or, in a batch without lines, the first look at
    // the input did, before line 1.
    if (!readErrorInEndTest_) ++s.lineNumber;
    s.locationLabel = LabelAtLineStart(readErrorInEndTest_ ? s.lineNumber + 1 : s.lineNumber);
    throw RunError(*readError_);
  }
}

void Batch::Analyse(RunState& s, CounterForm& lineNumberForm) {
  s.okFile = okFile_;
  s.problemsFile = problemsFile_;
  s.logFile = logFile_;
  s.idWidth = idWidth_;
  s.lineNumber = firstLine_ - 1;
  try {
    AnalyseLines(s, lineNumberForm);
  } catch (const RunError& e) {
    error_ = {e.number(), s.locationLabel, s.lineNumber};
  } catch (const std::bad_alloc&) {
    error_ = {kErrorOutOfMemory, s.locationLabel, s.lineNumber};
  }
}

BatchError Batch::WriteOut(std::span<Batch* const> batches) {
  const Batch& last = *batches.back();
  BatchError failed;
  std::vector<std::string_view> blocks;
  blocks.reserve(2 * batches.size());
  // Every file is written even when one fails, as every file is flushed after an error in a run
  // on one thread.
  for (size_t k = 0; k < last.outputs_.size(); ++k) {
    blocks.clear();
    for (Batch* batch : batches) {
      blocks.push_back(batch->sinks_[k]->Tail());
      blocks.push_back(batch->outputs_[k].own->stream.TakeBuffered());
    }
    try {
      last.outputs_[k].runStream->AppendBlocks(blocks);
    } catch (const RunError& e) {
      if (!failed) failed = {e.number(), kPollLabel, last.lastLine_};
    }
  }
  return last.error_ ? last.error_ : failed;
}

}  // namespace udcsplit
