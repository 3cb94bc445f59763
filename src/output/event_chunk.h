// Record events kept as compact values, for a listener that hears them later: the events of a
// batch of lines, which the writer thread hands on in input order, and the problems that the
// report's collector counts on a thread of its own. The texts of the events stand one after the
// other in one string, the notation of a line once for all its records, so that keeping an event
// makes no allocation of its own once the chunk has grown.
#ifndef UDCSPLIT_OUTPUT_EVENT_CHUNK_H_
#define UDCSPLIT_OUTPUT_EVENT_CHUNK_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "notation/syntax_check.h"
#include "output/record_listener.h"
#include "output/streamed_array.h"

namespace udcsplit {

class EventChunk {
 public:
  enum class EntryType : uint8_t {
    kRecord,
    kLineEnd,   // LineAnalysed
    kLineRead,  // LineRead: its id and notation, and in place of a component its check, encoded
  };
  // Where each text of an event stands in the chunk's text, and how long it is: a text is
  // kMaxTextLength bytes at most. 32 bytes, so that a problem costs the collector's thread no
  // more than a cache line with its notation.
  struct alignas(16) Entry {
    int64_t line;
    uint32_t id, notation, component;
    uint16_t idSize, notationSize, componentSize;
    ComponentKind kind;
    RecordFile file;
    ProblemReason reason;
    EntryType type;
    bool checked;  // kLineRead: with the check of its notation
  };
  static_assert(kMaxTextLength <= UINT16_MAX, "a text's length fits an entry");
  static_assert(sizeof(Entry) == 32, "an entry takes half a cache line");

  void Clear() {
    entries_.clear();
    text_.clear();
    notationLine_ = -1;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // The bytes of the texts kept, and of the whole chunk's events.
  size_t textSize() const { return text_.size(); }
  size_t bytes() const { return entries_.size() * sizeof(Entry) + text_.size(); }
  const Entry& operator[](size_t k) const { return entries_[k]; }

  // Keeps `event`; with `withTexts` false, its id and component are left out (empty).
  void Add(const RecordEvent& event, bool withTexts = true) {
    entries_.Append(EntryOf(event, withTexts));
  }
  // Keeps the problem `event`: with its id and component while the chunk's allowance of texts
  // lasts, else with its notation only. The chunk goes to another thread, which reads the entry
  // long after: it is streamed (output/streamed_array.h), and the keeper calls
  // FenceStreamedStores() before it hands the chunk over.
  void AddProblem(const RecordEvent& event) {
    const bool withTexts = textsLeft_ > 0;
    textsLeft_ -= withTexts ? 1 : 0;
    entries_.AppendStreamed(EntryOf(event, withTexts));
  }
  // The problems that AddProblem keeps with their texts from now on.
  void KeepTextsOf(size_t problems) { textsLeft_ = problems; }
  size_t textsLeft() const { return textsLeft_; }
  // The size at which the chunk is full: `events` events, or `textBytes` bytes of texts.
  void FullAt(size_t events, size_t textBytes) {
    fullEvents_ = events;
    fullTextBytes_ = textBytes;
  }
  bool full() const { return entries_.size() >= fullEvents_ || text_.size() >= fullTextBytes_; }

  // Keeps the end of the analysis of line `line`.
  void AddLineEnd(int64_t line) {
    entries_.Append({line, 0, 0, 0, 0, 0, 0, ComponentKind::kNone, RecordFile::kProcessed,
                     ProblemReason::kNone, EntryType::kLineEnd, false});
  }
  // Keeps the beginning of the analysis of a line, with its check when it has one.
  void AddLineRead(const LineEvent& line);
  // Trades events, texts and room with `other`, without a copy; the allowance of texts and the
  // size at which each is full stay with each chunk.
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

  // The line event of entry `k`, a line read; its check is decoded into `check`. The views stay
  // valid until the chunk changes.
  LineEvent LineAt(size_t k, CheckResult& check) const;

  // Hands entries `from` to `to` (not included) to `listener`, in order.
  void HandOn(RecordListener& listener, size_t from, size_t to) const {
    for (size_t k = from; k < to; ++k) {
      switch (entries_[k].type) {
        case EntryType::kRecord:
          listener.RecordWritten(EventAt(k));
          break;
        case EntryType::kLineEnd:
          listener.LineAnalysed(entries_[k].line);
          break;
        case EntryType::kLineRead:
          listener.LineRead(LineAt(k, decoded_));
          break;
      }
    }
  }

 private:
  // The entry of `event`, its texts kept.
  Entry EntryOf(const RecordEvent& event, bool withTexts) {
    if (event.line != notationLine_) {
      notationLine_ = event.line;
      notationAt_ = Keep(event.notation);
      notationSize_ = SizeOf(event.notation);
    }
    Entry entry{event.line,         0,    notationAt_, 0,          0,
                notationSize_,      0,    event.kind,  event.file, event.reason,
                EntryType::kRecord, false};
    if (withTexts) {
      entry.id = Keep(event.itemId);
      entry.idSize = SizeOf(event.itemId);
      entry.component = Keep(event.component);
      entry.componentSize = SizeOf(event.component);
    }
    return entry;
  }
  // Keeps `text`, of which the program's texts never have more than kMaxTextLength bytes.
  uint32_t Keep(std::string_view text) {
    const auto at = static_cast<uint32_t>(text_.size());
    text_.append(text.substr(0, kMaxTextLength));
    return at;
  }
  static uint16_t SizeOf(std::string_view text) {
    return static_cast<uint16_t>(std::min<size_t>(text.size(), kMaxTextLength));
  }

  StreamedArray<Entry> entries_;
  std::string text_;
  int64_t notationLine_ = -1;
  uint32_t notationAt_ = 0;
  uint16_t notationSize_ = 0;
  size_t textsLeft_ = 0;
  size_t fullEvents_ = SIZE_MAX, fullTextBytes_ = SIZE_MAX;
  mutable CheckResult decoded_;  // the check of the line read handed on last
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_EVENT_CHUNK_H_
