// Reads a text input line by line, the way the catalogue files of old systems end their lines:
// the rules of the bytes alone, over any ByteSource (a file, a pipe, bytes in memory).
//
// A line ends at CR (line feeds right after it are skipped) or at a bare LF (one CR right after
// it is skipped, so LF CR is one line end too). A Ctrl-Z byte (0x1A) ends the line it stands in
// and the input: it is never consumed, so AtEnd() stays true from then on. A last line without a
// line end runs to the end of the file. An end that comes from the file being cut while it was
// read is error 57, where the end is met (AtEnd or ReadLine).
#ifndef UDCSPLIT_INPUT_TEXT_LINE_READER_H_
#define UDCSPLIT_INPUT_TEXT_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/line_source.h"
#include "base/text.h"
#include "platform/byte_streams.h"

namespace udcsplit {

class TextLineReader final : public LineSource {
 public:
  static constexpr size_t kDefaultCapacity = size_t{256} * 1024;
  // A longer input line is error 15 when it is read.
  static constexpr size_t kMaxLineLength = kMaxTextLength;

  explicit TextLineReader(std::unique_ptr<ByteSource> source, size_t capacity = kDefaultCapacity);

  // `source` as the text reader it is, or nullptr when it is another reader.
  static TextLineReader* Of(LineSource& source) {
    return source.reader() == Reader::kText ? static_cast<TextLineReader*>(&source) : nullptr;
  }

  // True when no byte is left or the next byte is Ctrl-Z.
  bool AtEnd() override {
    if (begin_ < end_) return buffer_[begin_] == '\x1a';
    return !Fill() || buffer_[begin_] == '\x1a';
  }
  // Reads the next line into `line` (its capacity is reused). Throws RunError on a read failure
  // and on a line longer than kMaxLineLength.
  void ReadLine(Text& line) override;
  // How many bytes of the input have been read as lines so far.
  int64_t Position() const override { return filled_ - static_cast<int64_t>(end_ - begin_); }

 private:
  // Makes at least one unread byte available; false at the end of the file.
  bool Fill();
  void Append(Text& line, const char* from, size_t count);

  std::unique_ptr<ByteSource> source_;
  SlackBuffer buffer_;  // with slack, so that short lines move into their Text in one copy
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  int64_t filled_ = 0;  // bytes read from the source
};

}  // namespace udcsplit

#endif  // UDCSPLIT_INPUT_TEXT_LINE_READER_H_
