// The table of records as a CSV file (RFC 4180, a header row, CR LF line ends), in the columns
// of output/table_rows.
#ifndef UDCSPLIT_OUTPUT_RECORD_TABLE_H_
#define UDCSPLIT_OUTPUT_RECORD_TABLE_H_

#include <string>
#include <string_view>

#include "output/output_stream.h"
#include "output/table_rows.h"

namespace udcsplit {

class RecordTable : private TableRowWriter, public TableRows {
 public:
  // Writes the header row to `out` when `header` (not for a table that a resumed run goes on
  // with).
  RecordTable(OutputStream& out, std::string okName, std::string problemsName, bool header = true,
              bool marked = false);

 private:
  void WriteRow(const TableRow& row) override;

  OutputStream& out_;
  std::string row_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_TABLE_H_
