// Where the line loop takes its input lines from: a text file, or the UDC fields of MARC records.
//
// The loop asks AtEnd() before every line and again right after reading one (the end-of-file
// value of the line block), then ReadLine(). A source that cuts every line at an id of its own
// says how wide that id is; a text file leaves the cut to the run's one id width.
#ifndef UDCSPLIT_BASE_LINE_SOURCE_H_
#define UDCSPLIT_BASE_LINE_SOURCE_H_

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace udcsplit {

class LineSource {
 public:
  // The readers the line loop tells apart: the text reader (input/text_line_reader.h), the
  // common case, is taken by its own type so that its calls inline; any other is read through
  // this interface.
  enum class Reader : uint8_t { kText, kOther };

  virtual ~LineSource() = default;
  Reader reader() const { return reader_; }
  // True when no line is left.
  virtual bool AtEnd() = 0;
  // Reads the next line into `line`. Throws RunError on a read failure.
  virtual void ReadLine(Text& line) = 0;
  // How many bytes of the input have been read so far (for the progress line).
  virtual int64_t Position() const = 0;
  // The width of the id of the line just read, its space included, when every line is cut at its
  // own id; 0 when the run's one id width applies.
  virtual int64_t LineIdWidth() const { return 0; }
  // A line for the log that the source has to say before the next line block (a record it could
  // not read, say), taken one at a time in input order; empty when there is none. The view stays
  // valid until the next call.
  virtual std::string_view TakeNote() { return {}; }

 protected:
  explicit LineSource(Reader reader = Reader::kOther) : reader_(reader) {}

 private:
  Reader reader_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_LINE_SOURCE_H_
