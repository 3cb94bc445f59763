// The outputs a run makes beside the three files, as one listener: each hears every record, in
// the order they were added.
#ifndef UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_
#define UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_

#include <cstdint>
#include <vector>

#include "output/record_listener.h"

namespace udcsplit {

class RecordListeners : public RecordListener {
 public:
  // `listener` must outlive this list.
  void Add(RecordListener& listener) { listeners_.push_back(&listener); }
  bool empty() const { return listeners_.empty(); }
  // The list as one listener: the only one when there is one, so that its events take no detour.
  RecordListener& AsOne() { return listeners_.size() == 1 ? *listeners_.front() : *this; }

  void RecordWritten(const RecordEvent& event) override {
    for (RecordListener* listener : listeners_) listener->RecordWritten(event);
  }
  void LineRead(const LineEvent& line) override {
    for (RecordListener* listener : listeners_) listener->LineRead(line);
  }
  void LineAnalysed(int64_t line) override {
    for (RecordListener* listener : listeners_) listener->LineAnalysed(line);
  }
  // A listener that wants only some records still hears every record that another wants; the
  // counts are the first that one reads, and problems are kept in place only for one alone.
  Needs needs() override {
    if (listeners_.size() == 1) return listeners_.front()->needs();
    Needs all{false, nullptr, nullptr, false, false, true};
    for (RecordListener* listener : listeners_) {
      const Needs one = listener->needs();
      all.everyRecord = all.everyRecord || one.everyRecord;
      if (all.counts == nullptr) all.counts = one.counts;
      all.lines = all.lines || one.lines;
      all.check = all.check || one.check;
      all.findingsOnly = all.findingsOnly && one.findingsOnly;
    }
    return all;
  }

 private:
  std::vector<RecordListener*> listeners_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_
