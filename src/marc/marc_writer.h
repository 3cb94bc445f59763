// The records written back (--marc-out): a copy of the input, in its format and order, in which
// every MARC 21 080 field that the run split cleanly holds $a the main-table number and one $x per
// auxiliary, its indicators and other subfields kept where they were.
//
// A field is split cleanly when exactly one main-table number came first, every component went
// to the processed-items file, and the components joined give back the field's notation byte
// for byte. It is written back only when the split refines the subfields the cataloguer wrote
// (every boundary between its $a and $x is one between components: $a94$x(474) may be, but
// $a894.541$x-1, whose one component 894.541-1 would join the two, never is), its text was not
// changed by Unicode NFC, and it fits the record; a clean field kept for one of these reasons is
// counted by reason and named in the log, at the end of the input. Every other byte of the input
// comes out as it came in: the fields not split cleanly, the records without such a field,
// UNIMARC 675 (which has no subfield for auxiliaries), the records that could not be read, and
// a record that rewritten would pass the format's limits.
//
// How a record is rewritten is its format's (record_rewriter); the writer holds the records in
// input order, plans their fields and counts what became of them.
//
// The writer hears of the input piece by piece from the line source and of the records as record
// events; a record goes out once all its lines have been analysed (or the run ended).
#ifndef UDCSPLIT_MARC_MARC_WRITER_H_
#define UDCSPLIT_MARC_MARC_WRITER_H_

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marc/field_plan.h"
#include "marc/iso2709.h"
#include "marc/kept_field.h"
#include "marc/marc_input.h"
#include "marc/record_rewriter.h"
#include "output/output_stream.h"
#include "output/record_listener.h"

namespace udcsplit::marc {

class MarcWriter : public PieceListener, public RecordListener {
 public:
  MarcWriter(OutputStream& out, InputFormat format);
  ~MarcWriter() override;
  MarcWriter(const MarcWriter&) = delete;
  MarcWriter& operator=(const MarcWriter&) = delete;

  void Piece(InputPiece&& piece) override;
  // The log's line for every clean field kept as it was, in input order.
  std::string_view TakeNote() override;
  void RecordWritten(const RecordEvent& event) override;
  void LineAnalysed(int64_t line) override;

  // Writes every record still waiting, and then what `input` has not read yet, unchanged; it
  // becomes `input`'s listener for that.
  void Finish(MarcLineSource& input);

  // Told, for every line of every record as it is written, what became of its field: kSplitMark,
  // a kKeptTexts table mark, or empty for a field that no rewriting could touch (UNIMARC 675).
  // Lines come in input order.
  using LineMarks = std::function<void(int64_t line, std::string_view mark)>;
  void TellLineMarks(LineMarks marks) { marks_ = std::move(marks); }

  int64_t RewrittenFields() const { return rewritten_; }
  // Every field of the readable records not rewritten, the clean ones kept among them.
  int64_t UnchangedFields() const { return unchanged_; }
  // The clean fields kept as they were for `reason`.
  int64_t KeptFields(KeptReason reason) const { return kept_[static_cast<size_t>(reason)]; }

 private:
  struct Pending {
    std::string raw;
    bool readable = false;
    // An 080 record with lines, the only kind that can be rewritten; else nullptr.
    std::unique_ptr<const ParsedRecord> record;
    int64_t firstLine = 0, lineCount = 0;
    Charset* charset = nullptr;
    std::vector<bool> normalized;  // by line, as InputPiece has it
    uint64_t repeat = 1;
    std::string encoding;  // MARCXML
    UnicodeForm form = UnicodeForm::kUnknown;
  };

  void FlushDone(int64_t currentLine);
  void Write(const Pending& pending);
  // One plan per UDC line of the record, in order.
  void PlanFields(const Pending& pending, std::vector<FieldPlan>& plans);
  void Count(const std::vector<FieldPlan>& plans, bool written);
  const LineResult* ResultOf(int64_t line) const;

  OutputStream& out_;
  std::unique_ptr<RecordRewriter> rewriter_;  // of the input's format
  std::deque<Pending> pending_;
  std::deque<LineResult> results_;  // of the lines from firstResult_ on
  int64_t firstResult_ = 1;
  int64_t rewritten_ = 0;
  int64_t unchanged_ = 0;
  std::array<int64_t, kKeptTexts.size()> kept_{};
  LineMarks marks_;
  std::deque<std::string> notes_;
  std::string note_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_MARC_WRITER_H_
