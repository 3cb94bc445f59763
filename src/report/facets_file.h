// The facets file (--facets=FILE): one JSON object a record (report/facet_record), a record being
// a MARC record with UDC fields, or a line of a text input. The lines of a MARC record are known
// from the input's pieces (the record's first line and its count), which come before the
// record's lines, at times a record ahead; a record is written once its last line is analysed.
// Until then it is held back, so that the journal notes no line end inside it. It hears the records
// and lines only, never changing the three files.
#ifndef UDCSPLIT_REPORT_FACETS_FILE_H_
#define UDCSPLIT_REPORT_FACETS_FILE_H_

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "marc/marc_input.h"
#include "marc/record_editions.h"
#include "output/held_back.h"
#include "output/output_stream.h"
#include "output/record_listener.h"
#include "report/facet_record.h"

namespace udcsplit {

class FacetsFile : public RecordListener, public marc::PieceWatcher, public HeldBack {
 public:
  explicit FacetsFile(OutputStream& out) : out_(out) {}

  // Every record (its components), every line (its notation) and the syntax check.
  Needs needs() override { return {true, nullptr, nullptr, true, true}; }
  void LineRead(const LineEvent& line) override;
  void RecordWritten(const RecordEvent& event) override;
  void LineAnalysed(int64_t line) override;
  void Watch(const marc::InputPiece& piece) override;
  bool HoldsBack() const override { return open_; }

  // Writes the record in hand, of a run that ended inside it. Throws RunError.
  void Finish();

 private:
  OutputStream& out_;
  FacetRecord record_;
  bool open_ = false;  // a record is begun and not written
  // The MARC records read and not yet done with: on one thread the input reads a record ahead
  // of the lines it gives.
  marc::RecordEditions records_;
  int64_t recordLast_ = 0;  // the last line of the record in hand
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_FACETS_FILE_H_
