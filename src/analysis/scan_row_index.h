// The index over the rows of the main-table scan, derived from the table of rows when the
// program is compiled.
//
// For each byte, the rows (in table order) that can hold at a position holding it. The rows for
// other bytes cannot hold there, so evaluating only these is evaluating the table in order.
// When every one of them needs a second character (as at "."), the characters they need there
// are kept too: after any other, no row can hold. A second table of one flag a byte says
// whether any row starts with the byte, so that the scan passes the digits of a number with one
// small table.
#ifndef UDCSPLIT_ANALYSIS_SCAN_ROW_INDEX_H_
#define UDCSPLIT_ANALYSIS_SCAN_ROW_INDEX_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit {

class ScanRowIndex {
 public:
  static constexpr size_t kMostRows = 256;
  static constexpr size_t kMostRowsPerByte = 4;

  // The rows that may hold at a position holding one byte.
  struct Rows {
    uint8_t count;
    std::array<uint8_t, kMostRowsPerByte> rows;
    bool needsSecond;
    std::array<uint64_t, 4> seconds;  // a bit for each byte some row needs next

    // Whether a row may hold at 0-based `at` of `text`; the byte after it is looked at only
    // when every row needs one.
    bool MayHold(std::string_view text, size_t at) const {
      if (count == 0) return false;
      if (!needsSecond) return true;
      if (at + 1 >= text.size()) return false;
      const auto next = static_cast<unsigned char>(text[at + 1]);
      return (seconds[next / 64] >> (next % 64) & 1) != 0;
    }
  };

  // What the index assumes of a table of rows, each with its `pattern`.
  template <typename Table>
  static constexpr bool EveryPatternHasAByte(const Table& table) {
    for (const auto& row : table) {
      if (row.pattern.empty()) return false;
    }
    return true;
  }
  template <typename Table>
  static constexpr size_t MostRowsForOneByte(const Table& table) {
    std::array<size_t, 256> rows{};
    size_t most = 0;
    for (const auto& row : table) {
      const size_t n = ++rows[static_cast<unsigned char>(row.pattern[0])];
      if (n > most) most = n;
    }
    return most;
  }

  template <typename Table>
  constexpr explicit ScanRowIndex(const Table& table) : rowsFor_{}, startsARow_{} {
    for (Rows& entry : rowsFor_) entry.needsSecond = true;
    uint8_t number = 0;
    for (const auto& row : table) {
      const std::string_view pattern = row.pattern;
      Rows& entry = rowsFor_[static_cast<unsigned char>(pattern[0])];
      entry.rows[entry.count++] = number++;
      if (pattern.size() < 2) {
        entry.needsSecond = false;
      } else {
        const auto second = static_cast<unsigned char>(pattern[1]);
        entry.seconds[second / 64] |= uint64_t{1} << (second % 64);
      }
    }
    for (size_t c = 0; c < startsARow_.size(); ++c) startsARow_[c] = rowsFor_[c].count != 0;
  }

  bool StartsARow(unsigned char c) const { return startsARow_[c]; }
  const Rows& RowsFor(unsigned char c) const { return rowsFor_[c]; }

 private:
  std::array<Rows, 256> rowsFor_;
  std::array<bool, 256> startsARow_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_SCAN_ROW_INDEX_H_
