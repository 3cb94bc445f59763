// Reading into and analysing one batch of lines.
#include "parallel/batch.h"

#include <new>

#include "base/run_error.h"
#include "loop/line_block.h"
#include "loop/loop_text.h"
#include "output/log.h"

namespace udcsplit {

// Where a batch's output buffer goes when it is full: the overflow segments of the run's pool,
// handed to the writer in the batch's turn.
class Batch::Sink : public ByteSink {
 public:
  Sink(const Batch& batch, OverflowQueue& overflow, size_t output)
      : batch_(batch), overflow_(overflow), output_(output) {}

  void Write(std::string_view bytes) override {
    overflow_.Overflow(batch_.sequence(), output_, bytes);
  }
  void Close() override {}

 private:
  const Batch& batch_;
  OverflowQueue& overflow_;
  size_t output_;
};

std::vector<OutputStream*> Batch::Streams(const RecordSinks& run) {
  std::vector<OutputStream*> streams;
  for (OutputStream* stream : {run.ok, run.problems, run.log}) {
    bool known = false;
    for (const OutputStream* seen : streams) known = known || seen == stream;
    if (!known) streams.push_back(stream);
  }
  return streams;
}

Batch::Batch(const RecordSinks& run, OverflowQueue& overflow, bool events) {
  const std::vector<OutputStream*> streams = Streams(run);
  for (size_t k = 0; k < streams.size(); ++k) {
    const size_t capacity = streams[k] == run.log ? kLogCapacity : kRecordsCapacity;
    outputs_.push_back(
        std::make_unique<ApartStream>(std::make_unique<Sink>(*this, overflow, k), capacity));
  }
  const auto own = [&](const OutputStream* runStream) {
    for (size_t k = 0; k < streams.size(); ++k) {
      if (streams[k] == runStream) return &outputs_[k]->stream;
    }
    return static_cast<OutputStream*>(nullptr);
  };
  sinks_ = {own(run.ok), own(run.problems), own(run.log),
            events ? RecordTap(events_, counts_, run.tap.everyRecord(), nullptr,
                               run.tap.hearsLines(), run.tap.checks(), run.tap.findingsOnly())
                   : RecordTap()};
  text_.reserve(kMaxInputBytes + 256);
  ends_.reserve(kMaxLines);
}

Batch::~Batch() = default;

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
  events_.Clear();
  counts_ = RecordCounts{};
  outcome_ = {};
  lastLine_ = firstLine - 1;
  startPositions_.resize(outputs_.size());
  lineEndBytes_.assign(outputs_.size(), 0);
  for (size_t k = 0; k < outputs_.size(); ++k) startPositions_[k] = outputs_[k]->stream.Position();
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

void Batch::LogNotesBefore(LineState& s, size_t k, size_t& next) const {
  for (; next < noteEnds_.size() && noteEnds_[next].beforeLine <= k; ++next) {
    const size_t begin = next == 0 ? 0 : noteEnds_[next - 1].end;
    LogLine(s.out, std::string_view(notes_).substr(begin, noteEnds_[next].end - begin));
  }
}

std::string_view Batch::Line(size_t k) const {
  const size_t begin = k == 0 ? 0 : ends_[k - 1];
  return std::string_view(text_).substr(begin, ends_[k] - begin);
}

// The steps of the one-thread line loop for each line, with the input already read. A read
// error ends the batch where the loop on one thread would have met it.
void Batch::AnalyseLines(LineState& s, CounterForm& lineNumberForm) {
  size_t note = 0;
  for (size_t k = 0; k < ends_.size(); ++k) {
    LogNotesBefore(s, k, note);
    const bool last = k + 1 == ends_.size();
    ++s.lineNumber;
    s.locationLabel = loop_text::LabelAtLineStart(s.lineNumber);
    s.rest.assign(Line(k));
    LogLineBlockStart(s, lineNumberForm);
    if (last && readErrorInEndTest_) {
      outcome_ = {*readError_, s.locationLabel, s.lineNumber};
      return;
    }
    LogEofValue(s, last && endsInput_ ? -1 : 0);
    if (s.config->Analyses(s.lineNumber)) CutAndAnalyseLine(s, ownIdWidths_[k]);
    lastLine_ = s.lineNumber;
    for (size_t o = 0; o < outputs_.size(); ++o) {
      lineEndBytes_[o] = outputs_[o]->stream.Position() - startPositions_[o];
    }
  }
  LogNotesBefore(s, ends_.size(), note);
  if (readError_) {
    // Reading the line after the last failed; or, in a batch without lines, the first look at
    // the input did, before line 1.
    if (!readErrorInEndTest_) ++s.lineNumber;
    const int64_t labelLine = readErrorInEndTest_ ? s.lineNumber + 1 : s.lineNumber;
    outcome_ = {*readError_, loop_text::LabelAtLineStart(labelLine), s.lineNumber};
  }
}

void Batch::Analyse(LineState& s, CounterForm& lineNumberForm) {
  s.out = sinks_;
  s.idWidth = idWidth_;
  s.lineNumber = firstLine_ - 1;
  // The one place where an analysis thread meets the error trap: the error is the batch's
  // outcome, for the writer.
  try {
    AnalyseLines(s, lineNumberForm);
  } catch (const RunError& e) {
    outcome_ = {e.number(), s.locationLabel, s.lineNumber};
  } catch (const std::bad_alloc&) {
    outcome_ = {kErrorOutOfMemory, s.locationLabel, s.lineNumber};
  }
}

}  // namespace udcsplit
