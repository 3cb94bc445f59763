// The table of records for spreadsheets: a CSV file (RFC 4180, a header row, CR LF line ends)
// with one row per record written to the processed-items or the problem-items file.
//
// Columns: the line number, the item id (without the space that ends it), the line's notation,
// the component, its kind as the dispatch chose it, and the name of the file it went to. It only
// hears the record events, so the three files stay as they would be without it.
#ifndef UDCSPLIT_OUTPUT_RECORD_TABLE_H_
#define UDCSPLIT_OUTPUT_RECORD_TABLE_H_

#include <string>
#include <string_view>

#include "base/record_event.h"
#include "output/output_stream.h"

namespace udcsplit {

class RecordTable : public RecordListener {
 public:
  // Writes the header row to `out` when `header` (not for a table that a resumed run goes on
  // with). The file column names the files `okName` and `problemsName`.
  RecordTable(OutputStream& out, std::string okName, std::string problemsName, bool header = true);

  void RecordWritten(const RecordEvent& event) override;

 private:
  void Cell(std::string_view value);

  OutputStream& out_;
  std::string okName_;
  std::string problemsName_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_TABLE_H_
