// Telling MARC input from a text file by its first bytes, never by its name, and opening the
// line source that reads it.
#ifndef UDCSPLIT_INPUT_INPUT_FORMAT_H_
#define UDCSPLIT_INPUT_INPUT_FORMAT_H_

#include <memory>
#include <string_view>

#include "base/input_format.h"
#include "base/line_source.h"
#include "base/options.h"
#include "marc/marc_input.h"
#include "platform/byte_streams.h"

namespace udcsplit {

// The detection looks at what the first reads give, and waits for more only while the bytes so
// far may still begin a leader or a MARCXML document, so that text lines arriving through a
// pipe are analysed as they come.
inline constexpr size_t kDetectionLength = size_t{64} * 1024;

// ISO 2709 when the input begins, after any filler (line ends, blanks, NULs), with a leader as
// the framer finds one (marc::MatchLeader at kDetect: a whole leader, and its directory's end
// where `head` reaches that far, or a whole record after it at its stated length); MARCXML when
// it begins (after a byte-order mark and blanks) with
// markup that holds a record, in UTF-8, an ASCII-compatible set, UTF-16 or UTF-32; text
// otherwise.
InputFormat DetectFormat(std::string_view head);

struct OpenedLines {
  std::unique_ptr<LineSource> lines;
  marc::MarcLineSource* marc = nullptr;  // the same source when the input is MARC, else nullptr
  InputFormat format = InputFormat::kText;
};

// The line source for `source`: in the format the options force, or the detected one; MARC
// records as the options' UDC field and character set say. A text input begins after a UTF-8
// byte-order mark, and is otherwise read byte for byte. One that begins with a UTF-16 or UTF-32
// mark is refused: RunError(kErrorIo), after a line on standard error that names its form in
// batch mode.
OpenedLines OpenLines(std::unique_ptr<ByteSource> source, const Options& options);

}  // namespace udcsplit

#endif  // UDCSPLIT_INPUT_INPUT_FORMAT_H_
