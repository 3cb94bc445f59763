// One cell of a CSV row (RFC 4180), for every table the program writes.
#ifndef UDCSPLIT_OUTPUT_CSV_CELL_H_
#define UDCSPLIT_OUTPUT_CSV_CELL_H_

#include <string>
#include <string_view>

namespace udcsplit {

// Appends `value` to `row`, in quotation marks (its own doubled) only when it holds a comma, a
// quotation mark or a line end.
void AppendCsvCell(std::string& row, std::string_view value);

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_CSV_CELL_H_
