// A cell quoted only when it must be, so that most rows are the values joined by commas.
#include "output/csv_cell.h"

namespace udcsplit {

void AppendCsvCell(std::string& row, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    row.append(value);
    return;
  }
  row += '"';
  for (size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"')) {
    row.append(value.substr(0, quote + 1));
    row += '"';
    value.remove_prefix(quote + 1);
  }
  row.append(value);
  row += '"';
}

}  // namespace udcsplit
