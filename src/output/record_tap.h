// Where the analysis tells the outputs beside the three files of what it writes: one small value,
// built once from what the listeners declare they need (RecordListener::Needs), and called inline
// for every record. It counts every record, hands the listener the events it wants (every record,
// or the problems only), and on one thread may keep the problems in a chunk of the listener's in
// place, which it fences and hands back when full. A run with no output beside the three files
// has an idle tap: a record then costs one test.
#ifndef UDCSPLIT_OUTPUT_RECORD_TAP_H_
#define UDCSPLIT_OUTPUT_RECORD_TAP_H_

#include <cstdint>
#include <string_view>

#include "base/record_event.h"
#include "output/event_chunk.h"
#include "output/record_counts.h"
#include "output/record_listener.h"

namespace udcsplit {

class RecordTap {
 public:
  // Idle: nobody listens.
  RecordTap() = default;
  // `listener` hears the records; `counts` is where every record is counted (counts that nobody
  // reads when the listener reads none: a branch less on every record); with `everyRecord`
  // false only the problems are heard, kept in `inPlace` when given. All must outlive the tap.
  // With `lines`, it hears every line as its analysis begins; with `check` too, with the syntax
  // check of its notation.
  // With `findingsOnly`, it hears of no record and only of the lines whose check found something.
  RecordTap(RecordListener& listener, RecordCounts& counts, bool everyRecord,
            EventChunk* inPlace = nullptr, bool lines = false, bool check = false,
            bool findingsOnly = false)
      : listener_(&listener),
        counts_(&counts),
        inPlace_(everyRecord ? nullptr : inPlace),
        everyRecord_(everyRecord && !findingsOnly),
        lines_(lines || check),
        check_(check || findingsOnly),
        findingsOnly_(findingsOnly) {}
  // The tap of what `listener` needs, `unread` counting the records when it reads no counts.
  static RecordTap For(RecordListener& listener, RecordCounts& unread) {
    const RecordListener::Needs needs = listener.needs();
    return {listener,          needs.counts != nullptr ? *needs.counts : unread,
            needs.everyRecord, needs.problemsInPlace,
            needs.lines,       needs.check,
            needs.findingsOnly};
  }

  bool idle() const { return listener_ == nullptr; }
  RecordListener* listener() const { return listener_; }
  RecordCounts* counts() const { return counts_; }
  bool everyRecord() const { return everyRecord_; }
  // Whether the listener hears every line as its analysis begins (TellLine), and whether with the
  // syntax check of its notation.
  bool hearsLines() const { return lines_; }
  bool checks() const { return check_; }
  bool findingsOnly() const { return findingsOnly_; }
  // The same tap without the chunk kept in place: for the runs on several threads, whose
  // batches hand their events over whole.
  RecordTap WithoutInPlace() const {
    RecordTap tap = *this;
    tap.inPlace_ = nullptr;
    return tap;
  }

  // The calls below but Record expect a tap that is not idle: the analysis tests idle() once
  // where a test is cheapest and keeps the rest out of the way of every record.

  // The analysis of line `line` begins; its records follow.
  void LineBegun(int64_t line) const { counts_->LineBegun(line); }
  // The line begun last was analysed to its end.
  void LineAnalysed(int64_t line) const {
    counts_->LineAnalysed();
    if (everyRecord_) listener_->LineAnalysed(line);
  }
  // A record of `kind` was written to `file`.
  void Count(ComponentKind kind, RecordFile file) const { counts_->Record(kind, file); }
  // The record of the main-table number `number`, written to `file`, counted by its class too.
  void MainNumber(std::string_view number, RecordFile file) const {
    counts_->MainNumber(number, file);
  }
  void TellLine(const LineEvent& line) const { listener_->LineRead(line); }
  // Whether the listener hears of a record written to `file`: then it is told with Tell.
  bool Hears(RecordFile file) const {
    return !findingsOnly_ && (file == RecordFile::kProblems || everyRecord_);
  }
  void Tell(const RecordEvent& event) const {
    if (inPlace_ != nullptr && event.file == RecordFile::kProblems) {
      inPlace_->AddProblem(event);
      if (inPlace_->full()) [[unlikely]] {
        HandOverInPlace();
      }
    } else {
      listener_->RecordWritten(event);
    }
  }

  // All of the above for one record, where nothing else tests idle(): `event()` gives its event,
  // made only when heard.
  template <typename MakeEvent>
  void Record(ComponentKind kind, RecordFile file, const MakeEvent& event) const {
    if (idle()) return;
    Count(kind, file);
    if (Hears(file)) Tell(event());
  }

 private:
  // The chunk's entries were streamed (output/streamed_array.h): fenced before the listener,
  // which hands them to another thread, sees them. Out of line: once per chunk.
  void HandOverInPlace() const;

  RecordListener* listener_ = nullptr;
  RecordCounts* counts_ = nullptr;
  EventChunk* inPlace_ = nullptr;
  bool everyRecord_ = true;
  bool lines_ = false;
  bool check_ = false;
  bool findingsOnly_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_TAP_H_
