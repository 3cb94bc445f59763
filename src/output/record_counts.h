// The counts of the records a run writes, made where each record is written: by the kind of its
// component and the file it went to, the main-table numbers by their first two digits, and the
// lines analysed. A report needs these of every record, while it needs the texts of the problem
// records only: so the records of the processed-items file cost an increment or two, not an
// event (base/record_event.h).
//
// On one thread the analysis counts into the run's counts; on several, each batch of lines into
// its own, which the writer thread adds to the run's in input order, batch by batch.
#ifndef UDCSPLIT_OUTPUT_RECORD_COUNTS_H_
#define UDCSPLIT_OUTPUT_RECORD_COUNTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/record_event.h"

namespace udcsplit {

// A count for each file, indexed by RecordFile.
using FileCounts = std::array<int64_t, 2>;

constexpr size_t IndexOf(RecordFile file) { return static_cast<size_t>(file); }

// Where the main-table numbers are counted by their first two characters: the first digit is
// the class, the second the class's first subdivision (62 in class 6); kNoDigit stands for a
// number that begins with no digit (its class) or has no second digit ("3", "5(058)" gives 5).
inline constexpr size_t kNoDigit = 10;
using DigitGrid = std::array<std::array<FileCounts, kNoDigit + 1>, kNoDigit + 1>;

// The digit of each byte value, else kNoDigit: a main-table number costs two look-ups here, not
// two subtractions and tests, on every line of a run with a report.
inline constexpr std::array<uint8_t, 256> kDigitOfByte = [] {
  std::array<uint8_t, 256> digits{};
  for (uint8_t& digit : digits) digit = kNoDigit;
  for (uint8_t digit = 0; digit < 10; ++digit) digits[size_t{'0'} + digit] = digit;
  return digits;
}();

// The digit at `at` of `text`, or kNoDigit.
constexpr size_t DigitAt(std::string_view text, size_t at) {
  // A NUL byte has no digit, nor has the end of the text.
  const unsigned byte = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
  return kDigitOfByte[byte];
}

struct RecordCounts {
  // Records by the kind of their component and the file they went to.
  std::array<FileCounts, kKindCount> records{};
  // The main-table numbers by class and first subdivision.
  DigitGrid mainNumbers{};
  // The lines analysed to their end, and the first and last line whose analysis began (0 when
  // none did): a line cut short by a stop or an error is among those the run covered.
  int64_t linesAnalysed = 0;
  int64_t firstLine = 0;
  int64_t lastLine = 0;

  // The analysis of line `line` begins; its records follow.
  void LineBegun(int64_t line) {
    if (firstLine == 0) firstLine = line;
    lastLine = line;
  }
  // A record of `kind` was written to `file`.
  void Record(ComponentKind kind, RecordFile file) {
    ++records[static_cast<size_t>(kind)][IndexOf(file)];
  }
  // The record of the main-table number `number` was written to `file` (as well as counted by
  // Record).
  void MainNumber(std::string_view number, RecordFile file) {
    ++mainNumbers[DigitAt(number, 0)][DigitAt(number, 1)][IndexOf(file)];
  }
  // The line whose analysis began last was analysed to its end.
  void LineAnalysed() { ++linesAnalysed; }

  // Adds the counts of the lines after these, `later`.
  void Add(const RecordCounts& later);

  // The main-table numbers of class `digit`; of kNoDigit, those that begin with no digit.
  FileCounts ClassNumbers(size_t digit) const {
    FileCounts sum{};
    for (const FileCounts& counts : mainNumbers[digit]) {
      sum[0] += counts[0];
      sum[1] += counts[1];
    }
    return sum;
  }

  int64_t RecordsIn(RecordFile file) const {
    int64_t sum = 0;
    for (const FileCounts& counts : records) sum += counts[IndexOf(file)];
    return sum;
  }
};

inline void RecordCounts::Add(const RecordCounts& later) {
  for (size_t kind = 0; kind < kKindCount; ++kind) {
    for (size_t file = 0; file < 2; ++file) records[kind][file] += later.records[kind][file];
  }
  for (size_t first = 0; first <= kNoDigit; ++first) {
    for (size_t second = 0; second <= kNoDigit; ++second) {
      for (size_t file = 0; file < 2; ++file) {
        mainNumbers[first][second][file] += later.mainNumbers[first][second][file];
      }
    }
  }
  linesAnalysed += later.linesAnalysed;
  if (firstLine == 0) firstLine = later.firstLine;
  if (later.lastLine != 0) lastLine = later.lastLine;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_COUNTS_H_
