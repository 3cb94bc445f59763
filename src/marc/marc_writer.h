// The records written back (--marc-out): a copy of the input, in its format and order, in which
// every MARC 21 080 field that the run split cleanly holds $a the main-table number and one $x per
// auxiliary, its indicators and other subfields kept where they were.
//
// A field is split cleanly when exactly one main-table number came first, every component went
// to the processed-items file, and the components joined give back the field's notation byte
// for byte. Every other byte of the input comes out as it came in: the fields not split cleanly,
// the records without such a field, UNIMARC 675 (which has no subfield for auxiliaries), the
// records that could not be read, and a record that rewritten would pass the format's limits.
//
// The writer hears of the input piece by piece from the line source and of the records as record
// events; a record goes out once all its lines have been analysed (or the run ended).
#ifndef UDCSPLIT_MARC_MARC_WRITER_H_
#define UDCSPLIT_MARC_MARC_WRITER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/record_event.h"
#include "marc/marc_input.h"
#include "output/output_stream.h"

namespace udcsplit::marc {

class MarcWriter : public PieceListener, public RecordListener {
 public:
  MarcWriter(OutputStream& out, InputFormat format);
  ~MarcWriter() override;
  MarcWriter(const MarcWriter&) = delete;
  MarcWriter& operator=(const MarcWriter&) = delete;

  void Piece(InputPiece&& piece) override;
  void RecordWritten(const RecordEvent& event) override;
  void LineAnalysed(int64_t line) override;

  // Writes every record still waiting, and then what `input` has not read yet, unchanged.
  void Finish(MarcLineSource& input);

  int64_t RewrittenFields() const { return rewritten_; }
  int64_t UnchangedFields() const { return unchanged_; }

 private:
  struct Pending {
    std::string raw, iso;
    bool readable = false;
    bool writable = false;  // an 080 record, the only kind that can be rewritten
    int64_t firstLine = 0, lineCount = 0;
    Charset* charset = nullptr;
    bool utf8Document = true;
    std::vector<bool> normalized;  // by line, as InputPiece has it
    uint64_t repeat = 1;
  };
  struct Component {
    std::string text;
    ComponentKind kind;
    RecordFile file;
  };
  struct LineResult {
    std::string notation;
    std::vector<Component> components;
  };

  void FlushDone(int64_t currentLine);
  void Write(const Pending& pending);
  // The record with its clean fields rewritten, or false when it stays as it is.
  bool Rewrite(const Pending& pending, std::string& out, int64_t& fields);
  // The new subfields ($a, then $x ...) of a clean field in the record's set; false if not clean.
  bool CleanSplit(const Pending& pending, int64_t line, std::string_view data,
                  std::vector<std::string>& parts);
  const LineResult* ResultOf(int64_t line) const;

  OutputStream& out_;
  InputFormat format_;
  void* yaz_;
  std::deque<Pending> pending_;
  std::deque<LineResult> results_;  // of the lines from firstResult_ on
  int64_t firstResult_ = 1;
  int64_t rewritten_ = 0;
  int64_t unchanged_ = 0;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_MARC_WRITER_H_
