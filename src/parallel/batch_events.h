// What the listeners of a run hear of one batch, kept until the writer thread hands it on in
// input order: the record events of its lines, and, for MARC input, the pieces of the input that
// were read with its lines.
#ifndef UDCSPLIT_PARALLEL_BATCH_EVENTS_H_
#define UDCSPLIT_PARALLEL_BATCH_EVENTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/record_event.h"
#include "marc/marc_input.h"
#include "output/event_chunk.h"
#include "output/record_listener.h"

namespace udcsplit {

class BatchEvents : public RecordListener, public marc::PieceListener {
 public:
  void Clear();
  bool empty() const { return events_.empty() && pieces_.empty(); }

  // The analysis's side.
  void LineRead(const LineEvent& line) override;
  void RecordWritten(const RecordEvent& event) override;
  void LineAnalysed(int64_t line) override;
  // The reader's side: `piece` came before the line of index `lineIndex` of the batch.
  void NoteLineIndex(size_t lineIndex) { lineIndex_ = lineIndex; }
  void Piece(marc::InputPiece&& piece) override;

  // The writer's side: hands the events of the lines up to `throughLine` to `listener` and the
  // pieces read before them to `pieces` (when given), in the order they arose, each piece before
  // the events of the lines read after it; a later call goes on from there. The batch begins at
  // line `firstLine`. Failures of the listeners are thrown; `line` is then the line of the event
  // that failed. A listener that hears only some records, with no pieces, takes the whole
  // batch's events in one call.
  void HandOn(RecordListener* listener, marc::PieceListener* pieces, int64_t firstLine,
              int64_t throughLine, int64_t& line);

 private:
  EventChunk events_;
  size_t lineIndex_ = 0;
  std::vector<std::pair<size_t, marc::InputPiece>> pieces_;  // with the line index they precede
  size_t nextEvent_ = 0;                                     // the first event not handed on yet
  size_t nextPiece_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_BATCH_EVENTS_H_
