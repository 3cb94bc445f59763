// The listeners of the input's pieces, as one: the outputs that only look at where each record's
// lines begin and end and what it says of its edition (the facets file, the tables), and last
// the one that takes the piece's bytes, the records written back.
#ifndef UDCSPLIT_MARC_PIECE_LISTENERS_H_
#define UDCSPLIT_MARC_PIECE_LISTENERS_H_

#include <string_view>
#include <utility>
#include <vector>

#include "marc/marc_input.h"

namespace udcsplit::marc {

// An output that looks at each piece and keeps nothing of it.
class PieceWatcher {
 public:
  virtual void Watch(const InputPiece& piece) = 0;

 protected:
  ~PieceWatcher() = default;
};

class PieceListeners : public PieceListener {
 public:
  // `watcher` and `listener` must outlive the list.
  void Add(PieceWatcher& watcher) { watchers_.push_back(&watcher); }
  void AddLast(PieceListener& listener) { last_ = &listener; }
  bool empty() const { return watchers_.empty() && last_ == nullptr; }

  void Piece(InputPiece&& piece) override {
    for (PieceWatcher* watcher : watchers_) watcher->Watch(piece);
    if (last_ != nullptr) last_->Piece(std::move(piece));
  }
  std::string_view TakeNote() override { return last_ != nullptr ? last_->TakeNote() : ""; }

 private:
  std::vector<PieceWatcher*> watchers_;
  PieceListener* last_ = nullptr;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_PIECE_LISTENERS_H_
