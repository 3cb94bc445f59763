// The rows of the table of records (--table), one list of columns for every form the table is
// written in (CSV, a spreadsheet): one row per record written to the processed-items or the
// problem-items file, and beside the records written back (--marc-out) a last column that says
// what became of the line's field there. The rows of a line then wait until the writer of the
// records has said it (MarkLine). Only the record events are heard, so the three files stay as
// they would be without a table.
#ifndef UDCSPLIT_OUTPUT_TABLE_ROWS_H_
#define UDCSPLIT_OUTPUT_TABLE_ROWS_H_

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "output/held_back.h"
#include "output/record_listener.h"

namespace udcsplit {

struct TableColumn {
  std::string_view header;  // the CSV's header, which scripts read, never translated
  const char* title;        // the sheet's column title, translated as the help is
  double width;             // in a spreadsheet, in characters
};

// Every row's columns, in order, then kMarkColumn where the rows are marked.
inline constexpr std::array<TableColumn, 6> kTableColumns = {{
    {"line", N_("line"), 9},
    {"id", N_("id"), 14},
    {"notation", N_("notation"), 34},
    {"component", N_("component"), 22},
    {"kind", N_("kind"), 15},
    {"file", N_("file"), 18},
}};
inline constexpr TableColumn kMarkColumn = {"written back", N_("written back"), 16};
// The columns of what is known of a row's line, last: the rules of the syntax check its notation
// breaks (in the order of their positions, a blank between two), its notation's filing-order key
// (notation/filing_key.h), and the UDC edition its MARC record names.
inline constexpr std::array<TableColumn, 3> kLineColumns = {{
    {"check", N_("check"), 26},
    {"sort key", N_("sort key"), 24},
    {"edition", N_("edition"), 18},
}};

// One row, its texts valid for the call that hands it over.
struct TableRow {
  int64_t line = 0;
  std::string_view itemId, notation, component, kind, file;
  std::string_view mark;  // only where the rows are marked
  std::string_view check, sortKey, edition;
};

// Where a form of the table writes its rows.
class TableRowWriter {
 public:
  virtual ~TableRowWriter() = default;
  // Throws RunError.
  virtual void WriteRow(const TableRow& row) = 0;
};

class TableRows : public RecordListener, public HeldBack {
 public:
  // The file column names the files `okName` and `problemsName`. With `marked`, every row has the
  // mark column. `writer` must outlive the rows.
  TableRows(TableRowWriter& writer, std::string okName, std::string problemsName, bool marked);

  bool marked() const { return marked_; }
  // Where the edition column of a line's rows comes from: the MARC record of the line. None for
  // a text input, whose rows have it empty.
  using EditionOf = std::function<std::string_view(int64_t line)>;
  void TellEditions(EditionOf editionOf) { editionOf_ = std::move(editionOf); }

  // Every record, and every line with its check.
  Needs needs() override { return {true, nullptr, nullptr, true, true}; }
  void LineRead(const LineEvent& line) override;
  void RecordWritten(const RecordEvent& event) override;
  // What became of the field of line `line` (and of every line before it that waits still, which
  // gets no mark): its rows are written with `mark`. Lines come in input order.
  void MarkLine(int64_t line, std::string_view mark);
  // Writes the rows that wait still, without a mark: at the end of the run.
  void Finish() { WriteWaitingThrough(INT64_MAX, {}); }
  bool HoldsBack() const override { return !waiting_.empty(); }

 private:
  struct Waiting {
    int64_t line;
    std::string itemId, notation, component;
    ComponentKind kind;
    RecordFile file;
    std::string check, sortKey, edition;
  };

  std::string_view FileName(RecordFile file) const {
    return file == RecordFile::kProcessed ? okName_ : problemsName_;
  }
  // Writes the waiting rows of the lines before `line`, and of `line` itself with `mark`.
  void WriteWaitingThrough(int64_t line, std::string_view mark);

  TableRowWriter& writer_;
  std::string okName_;
  std::string problemsName_;
  bool marked_;
  std::deque<Waiting> waiting_;
  EditionOf editionOf_;
  // Of the line read last.
  std::string check_, sortKey_;
  std::string_view edition_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_TABLE_ROWS_H_
