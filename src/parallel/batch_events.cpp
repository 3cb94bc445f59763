// Keeping a batch's events compact, and handing them on.
#include "parallel/batch_events.h"

#include <cstdint>

namespace udcsplit {

void BatchEvents::Clear() {
  events_.clear();
  text_.clear();
  notationLine_ = -1;
  lineIndex_ = 0;
  pieces_.clear();
  nextEvent_ = 0;
  nextPiece_ = 0;
}

uint32_t BatchEvents::Keep(std::string_view text) {
  const auto at = static_cast<uint32_t>(text_.size());
  text_.append(text);
  return at;
}

void BatchEvents::RecordWritten(const RecordEvent& event) {
  // Every record of a line has the line's notation: it is kept once.
  if (event.line != notationLine_) {
    notationLine_ = event.line;
    notationAt_ = Keep(event.notation);
    notationSize_ = static_cast<uint32_t>(event.notation.size());
  }
  const uint32_t id = Keep(event.itemId);
  const uint32_t component = Keep(event.component);
  events_.push_back({event.line, id, static_cast<uint32_t>(event.itemId.size()), notationAt_,
                     notationSize_, component, static_cast<uint32_t>(event.component.size()),
                     event.kind, event.file, event.reason, false});
}

void BatchEvents::LineAnalysed(int64_t line) {
  events_.push_back({line, 0, 0, 0, 0, 0, 0, ComponentKind::kNone, RecordFile::kProcessed,
                     ProblemReason::kNone, true});
}

void BatchEvents::Piece(marc::InputPiece&& piece) {
  pieces_.emplace_back(lineIndex_, std::move(piece));
}

void BatchEvents::HandOn(RecordListener* listener, marc::PieceListener* pieces, int64_t firstLine,
                         int64_t throughLine, int64_t& line) {
  const auto piecesBefore = [&](size_t lineIndex) {
    for (; nextPiece_ < pieces_.size() && pieces_[nextPiece_].first <= lineIndex; ++nextPiece_) {
      if (pieces != nullptr) pieces->Piece(std::move(pieces_[nextPiece_].second));
    }
  };
  const std::string_view text = text_;
  for (; nextEvent_ < events_.size() && events_[nextEvent_].line <= throughLine; ++nextEvent_) {
    const Stored& e = events_[nextEvent_];
    line = e.line;
    piecesBefore(static_cast<size_t>(e.line - firstLine));
    if (listener == nullptr) continue;
    if (e.lineEnd) {
      listener->LineAnalysed(e.line);
      continue;
    }
    RecordEvent event;
    event.line = e.line;
    event.itemId = text.substr(e.id, e.idSize);
    event.notation = text.substr(e.notation, e.notationSize);
    event.component = text.substr(e.component, e.componentSize);
    event.kind = e.kind;
    event.file = e.file;
    event.reason = e.reason;
    listener->RecordWritten(event);
  }
  if (throughLine == INT64_MAX) piecesBefore(SIZE_MAX);
}

}  // namespace udcsplit
