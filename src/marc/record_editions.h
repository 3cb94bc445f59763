// The MARC records read, by their lines, with what each says of the UDC edition: heard from the
// input's pieces, which come before a record's lines (on one thread a record ahead of them), and
// asked for the lines in input order, so that the records done with are let go.
#ifndef UDCSPLIT_MARC_RECORD_EDITIONS_H_
#define UDCSPLIT_MARC_RECORD_EDITIONS_H_

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "marc/input_piece.h"
#include "marc/piece_listeners.h"

namespace udcsplit::marc {

class RecordEditions : public PieceWatcher {
 public:
  struct Record {
    int64_t first = 0, last = 0;                               // its lines
    std::vector<std::pair<std::string, std::string>> edition;  // as InputPiece has it
    // The edition as one text, for a cell: "ind1=0 $2=MRF2011", "$v=4 $z=eng".
    std::string text;
  };

  void Watch(const InputPiece& piece) override;
  // The record that line `line` belongs to, none for a line of no record read. REQUIRES: lines
  // asked for in input order.
  const Record* RecordOf(int64_t line);

 private:
  std::deque<Record> records_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_RECORD_EDITIONS_H_
