// The listeners of the input's pieces, as one: the records written back, and the outputs that
// only look at where each record's lines begin and end (the facets file). Every listener but the
// last leaves the piece as it came, so that the last, the records written back, may take it.
#ifndef UDCSPLIT_MARC_PIECE_LISTENERS_H_
#define UDCSPLIT_MARC_PIECE_LISTENERS_H_

#include <string_view>
#include <utility>
#include <vector>

#include "marc/marc_input.h"

namespace udcsplit::marc {

class PieceListeners : public PieceListener {
 public:
  // `listener` must outlive the list. One that takes the pieces' bytes goes last.
  void Add(PieceListener& listener) { listeners_.push_back(&listener); }
  void AddLast(PieceListener& listener) { last_ = &listener; }
  bool empty() const { return listeners_.empty() && last_ == nullptr; }

  void Piece(InputPiece&& piece) override {
    for (PieceListener* listener : listeners_) listener->Piece(std::move(piece));
    if (last_ != nullptr) last_->Piece(std::move(piece));
  }
  std::string_view TakeNote() override { return last_ != nullptr ? last_->TakeNote() : ""; }

 private:
  std::vector<PieceListener*> listeners_;
  PieceListener* last_ = nullptr;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_PIECE_LISTENERS_H_
