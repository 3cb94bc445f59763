// The outputs a run makes beside the three files, as one listener: each hears every record, in
// the order they were added.
#ifndef UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_
#define UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/record_event.h"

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
  void LineAnalysed(int64_t line) override {
    for (RecordListener* listener : listeners_) listener->LineAnalysed(line);
  }
  // A listener that wants only some records still hears every record that another wants.
  bool WantsEveryRecord() const override {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const RecordListener* listener) { return listener->WantsEveryRecord(); });
  }

 private:
  std::vector<RecordListener*> listeners_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_LISTENERS_H_
