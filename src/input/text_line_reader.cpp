// Line splitting over a large read buffer: one read() per buffer, never one per byte.
#include "input/text_line_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/run_error.h"

namespace udcsplit {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

// The bytes that end a line, as a table: one load a byte where three comparisons would be.
constexpr std::array<bool, 256> kEndsLine = [] {
  std::array<bool, 256> ends{};
  ends[static_cast<unsigned char>(kCr)] = true;
  ends[static_cast<unsigned char>(kLf)] = true;
  ends[static_cast<unsigned char>(kCtrlZ)] = true;
  return ends;
}();

bool EndsLine(char c) { return kEndsLine[static_cast<unsigned char>(c)]; }

// The first byte in [from, to) that ends a line, or `to`. Every byte that ends a line is below
// 0x1B, so eight bytes at a time are tested for holding any byte that low: the lowest flagged
// byte of a word is its first such byte (a borrow only runs towards the higher bytes), and only
// that one needs a look of its own.
const char* FindLineEnd(const char* from, const char* to) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  static_assert(std::endian::native == std::endian::little);
  while (to - from >= 8) {
    uint64_t word;
    std::memcpy(&word, from, 8);
    const uint64_t low = (word - kOnes * 0x1B) & ~word & kHighBits;
    if (low == 0) {
      from += 8;
      continue;
    }
    const char* first = from + std::countr_zero(low) / 8;
    if (EndsLine(*first)) return first;
    from = first + 1;  // a byte below 0x1B that ends nothing, a tab say
  }
  return std::find_if(from, to, EndsLine);
}

}  // namespace

TextLineReader::TextLineReader(std::unique_ptr<ByteSource> source, size_t capacity)
    : LineSource(Reader::kText),
      source_(std::move(source)),
      buffer_(std::max<size_t>(capacity, 1)) {}

bool TextLineReader::Fill() {
  if (begin_ < end_) return true;
  if (eof_) return false;
  begin_ = 0;
  end_ = source_->Read(buffer_.data(), buffer_.capacity());
  filled_ += static_cast<int64_t>(end_);
  if (end_ > 0) return true;
  eof_ = true;
  // A file cut while it was read ends early, maybe in the middle of a line: that is no end of
  // the data.
  if (source_->Shrunk()) throw RunError(kErrorIo);
  return false;
}

void TextLineReader::Append(Text& line, const char* from, size_t count) {
  if (line.size() + count > kMaxLineLength) throw RunError(kErrorTextTooLong);
  line.Append(SlackView::Over(from, count));
}

void TextLineReader::ReadLine(Text& line) {
  line.clear();
  while (Fill()) {
    const char* data = buffer_.data();
    const char* stop = FindLineEnd(data + begin_, data + end_);
    Append(line, data + begin_, static_cast<size_t>(stop - (data + begin_)));
    begin_ = static_cast<size_t>(stop - data);
    if (begin_ == end_) continue;
    const char terminator = data[begin_];
    if (terminator == kCtrlZ) return;
    ++begin_;
    if (terminator == kCr) {
      while (Fill() && buffer_[begin_] == kLf) ++begin_;
    } else if (Fill() && buffer_[begin_] == kCr) {
      ++begin_;
    }
    return;
  }
}

}  // namespace udcsplit
