// Record events kept as compact values, for a listener that hears them later: the events of a
// batch of lines, which the writer thread hands on in input order, and the problems that the
// report's collector counts on a thread of its own. The texts of the events stand one after the
// other in one string, the notation of a line once for all its records, so that keeping an event
// makes no allocation of its own once the chunk has grown.
#ifndef UDCSPLIT_BASE_EVENT_CHUNK_H_
#define UDCSPLIT_BASE_EVENT_CHUNK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/record_event.h"

namespace udcsplit {

class EventChunk {
 public:
  struct Entry {
    int64_t line;
    uint32_t id, idSize, notation, notationSize, component, componentSize;
    ComponentKind kind;
    RecordFile file;
    ProblemReason reason;
    bool lineEnd;  // LineAnalysed, not a record
  };

  void Clear() {
    entries_.clear();
    text_.clear();
    notationLine_ = -1;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // The bytes of the texts kept.
  size_t textSize() const { return text_.size(); }
  const Entry& operator[](size_t k) const { return entries_[k]; }

  // Keeps `event`; with `withTexts` false, its id and component are left out (empty).
  void Add(const RecordEvent& event, bool withTexts = true) {
    if (event.line != notationLine_) {
      notationLine_ = event.line;
      notationAt_ = Keep(event.notation);
      notationSize_ = static_cast<uint32_t>(event.notation.size());
    }
    Entry& entry = entries_.emplace_back(Entry{event.line, 0, 0, notationAt_, notationSize_, 0, 0,
                                               event.kind, event.file, event.reason, false});
    if (!withTexts) return;
    entry.id = Keep(event.itemId);
    entry.idSize = static_cast<uint32_t>(event.itemId.size());
    entry.component = Keep(event.component);
    entry.componentSize = static_cast<uint32_t>(event.component.size());
  }
  // Keeps the end of the analysis of line `line`.
  void AddLineEnd(int64_t line) {
    entries_.push_back({line, 0, 0, 0, 0, 0, 0, ComponentKind::kNone, RecordFile::kProcessed,
                        ProblemReason::kNone, true});
  }
  // Trades events, texts and room with `other`, without a copy.
  void Swap(EventChunk& other) noexcept {
    entries_.swap(other.entries_);
    text_.swap(other.text_);
    std::swap(notationLine_, other.notationLine_);
    std::swap(notationAt_, other.notationAt_);
    std::swap(notationSize_, other.notationSize_);
  }

  // The record event of entry `k`, which is not a line end; its views stay valid until the
  // chunk changes.
  RecordEvent EventAt(size_t k) const {
    const Entry& e = entries_[k];
    const std::string_view text = text_;
    return {e.line,
            text.substr(e.id, e.idSize),
            text.substr(e.notation, e.notationSize),
            text.substr(e.component, e.componentSize),
            e.kind,
            e.file,
            e.reason};
  }

  // Hands entries `from` to `to` (not included) to `listener`, in order.
  void HandOn(RecordListener& listener, size_t from, size_t to) const {
    for (size_t k = from; k < to; ++k) {
      if (entries_[k].lineEnd) {
        listener.LineAnalysed(entries_[k].line);
      } else {
        listener.RecordWritten(EventAt(k));
      }
    }
  }

 private:
  uint32_t Keep(std::string_view text) {
    const auto at = static_cast<uint32_t>(text_.size());
    text_.append(text);
    return at;
  }

  std::vector<Entry> entries_;
  std::string text_;
  int64_t notationLine_ = -1;
  uint32_t notationAt_ = 0, notationSize_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_EVENT_CHUNK_H_
