// A cell quoted only when it must be, so that most rows are the values joined by commas.
#include "output/csv_cell.h"

#include <algorithm>
#include <array>

namespace udcsplit {
namespace {

// The bytes that make a cell need its quotation marks. A table, not find_first_of, which looks
// for each of the four in turn at every byte.
constexpr std::array<bool, 256> kQuoted = [] {
  std::array<bool, 256> quoted{};
  for (const char c : {',', '"', '\r', '\n'}) quoted[static_cast<unsigned char>(c)] = true;
  return quoted;
}();

bool NeedsQuotes(std::string_view value) {
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return kQuoted[static_cast<unsigned char>(c)]; });
}

}  // namespace

void AppendCsvCell(std::string& row, std::string_view value) {
  if (!NeedsQuotes(value)) {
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
