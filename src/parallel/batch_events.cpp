// Keeping a batch's events compact, and handing them on.
#include "parallel/batch_events.h"

#include <cstdint>

namespace udcsplit {

void BatchEvents::Clear() {
  events_.Clear();
  lineIndex_ = 0;
  pieces_.clear();
  nextEvent_ = 0;
  nextPiece_ = 0;
}

void BatchEvents::LineRead(const LineEvent& line) { events_.AddLineRead(line); }

void BatchEvents::RecordWritten(const RecordEvent& event) { events_.Add(event); }

void BatchEvents::LineAnalysed(int64_t line) { events_.AddLineEnd(line); }

void BatchEvents::Piece(marc::InputPiece&& piece) {
  pieces_.emplace_back(lineIndex_, std::move(piece));
}

void BatchEvents::HandOn(RecordListener* listener, marc::PieceListener* pieces, int64_t firstLine,
                         int64_t throughLine, int64_t& line) {
  if (listener != nullptr && pieces == nullptr && pieces_.empty() && throughLine == INT64_MAX &&
      nextEvent_ == 0 && !listener->needs().everyRecord && !listener->needs().lines) {
    if (!events_.empty()) line = events_[events_.size() - 1].line;
    listener->ChunkWritten(events_);
    // The listener may have taken the events, leaving the chunk empty.
    nextEvent_ = events_.size();
    return;
  }
  const auto piecesBefore = [&](size_t lineIndex) {
    for (; nextPiece_ < pieces_.size() && pieces_[nextPiece_].first <= lineIndex; ++nextPiece_) {
      if (pieces != nullptr) pieces->Piece(std::move(pieces_[nextPiece_].second));
    }
  };
  for (; nextEvent_ < events_.size() && events_[nextEvent_].line <= throughLine; ++nextEvent_) {
    const EventChunk::Entry& e = events_[nextEvent_];
    line = e.line;
    piecesBefore(static_cast<size_t>(e.line - firstLine));
    if (listener != nullptr) events_.HandOn(*listener, nextEvent_, nextEvent_ + 1);
  }
  if (throughLine == INT64_MAX) piecesBefore(SIZE_MAX);
}

}  // namespace udcsplit
