// The table of records for spreadsheets: a CSV file (RFC 4180, a header row, CR LF line ends)
// with one row per record written to the processed-items or the problem-items file.
//
// Columns: the line number, the item id (without the space that ends it), the line's notation,
// the component, its kind as the dispatch chose it, and the name of the file it went to. Beside
// records written back (--marc-out) a last column says what became of the line's field there:
// the rows of a line then wait until the writer of the records has said it. It only hears the
// record events, so the three files stay as they would be without it.
#ifndef UDCSPLIT_OUTPUT_RECORD_TABLE_H_
#define UDCSPLIT_OUTPUT_RECORD_TABLE_H_

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "base/record_event.h"
#include "output/output_stream.h"

namespace udcsplit {

class RecordTable : public RecordListener {
 public:
  // Writes the header row to `out` when `header` (not for a table that a resumed run goes on
  // with). The file column names the files `okName` and `problemsName`. With `marked`, every row
  // has the column of what became of its line's field in the records written back.
  RecordTable(OutputStream& out, std::string okName, std::string problemsName, bool header = true,
              bool marked = false);

  void RecordWritten(const RecordEvent& event) override;
  // What became of the field of line `line` (and of every line before it that waits still, which
  // gets no mark): its rows are written with `mark`. Lines come in input order.
  void MarkLine(int64_t line, std::string_view mark);
  // Writes the rows that wait still, without a mark: at the end of the run.
  void Finish();

 private:
  void Cell(std::string_view value);
  void Row(const RecordEvent& event);
  // Writes the waiting rows of the lines before `line`, and of `line` itself with `mark`.
  void WriteWaitingThrough(int64_t line, std::string_view mark);

  OutputStream& out_;
  std::string okName_;
  std::string problemsName_;
  bool marked_;
  // The rows that wait for their mark: each with its line, the row without its last cell.
  std::deque<std::pair<int64_t, std::string>> waiting_;
  std::string row_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_TABLE_H_
