// The lines read, kept with their check: the findings as small fixed fields and the suggestion,
// in the chunk's text where a record keeps its component.
#include "output/event_chunk.h"

#include <cstring>

namespace udcsplit {
namespace {

template <typename Number>
void Put(std::string& text, Number value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  text.append(bytes, sizeof value);
}

template <typename Number>
Number Get(std::string_view& text) {
  Number value{};
  std::memcpy(&value, text.data(), sizeof value);
  text.remove_prefix(sizeof value);
  return value;
}

}  // namespace

void EventChunk::AddLineRead(const LineEvent& line) {
  // The line's records that follow keep its notation once with it.
  notationLine_ = line.line;
  notationAt_ = Keep(line.notation);
  notationSize_ = SizeOf(line.notation);
  Entry entry{line.line,
              Keep(line.itemId),
              notationAt_,
              0,
              SizeOf(line.itemId),
              notationSize_,
              0,
              ComponentKind::kNone,
              RecordFile::kProcessed,
              ProblemReason::kNone,
              EntryType::kLineRead,
              line.check != nullptr};
  if (line.check != nullptr) {
    const CheckResult& check = *line.check;
    const auto at = static_cast<uint32_t>(text_.size());
    Put(text_, static_cast<uint16_t>(check.findings.size()));
    for (const Finding& finding : check.findings) {
      Put(text_, static_cast<uint8_t>(finding.rule));
      Put(text_, static_cast<uint8_t>(finding.fixed ? 1 : 0));
      Put(text_, finding.position);
      Put(text_, static_cast<uint16_t>(finding.text.data() - line.notation.data()));
      Put(text_, SizeOf(finding.text));
    }
    Put(text_, SizeOf(check.suggestion));
    text_.append(std::string_view(check.suggestion).substr(0, kMaxTextLength));
    entry.component = at;
    entry.componentSize = static_cast<uint16_t>(std::min<size_t>(text_.size() - at, UINT16_MAX));
  }
  entries_.Append(entry);
}

LineEvent EventChunk::LineAt(size_t k, CheckResult& check) const {
  const Entry& e = entries_[k];
  const std::string_view text = text_;
  const std::string_view notation = text.substr(e.notation, e.notationSize);
  LineEvent line{e.line, text.substr(e.id, e.idSize), notation, nullptr};
  if (!e.checked) return line;
  std::string_view coded = text.substr(e.component);
  check.findings.resize(Get<uint16_t>(coded));
  for (Finding& finding : check.findings) {
    finding.rule = static_cast<CheckRule>(Get<uint8_t>(coded));
    finding.fixed = Get<uint8_t>(coded) != 0;
    finding.position = Get<int32_t>(coded);
    const auto offset = Get<uint16_t>(coded);
    finding.text = notation.substr(offset, Get<uint16_t>(coded));
  }
  const auto suggestion = Get<uint16_t>(coded);
  check.suggestion.assign(coded.substr(0, suggestion));
  line.check = &check;
  return line;
}

}  // namespace udcsplit
