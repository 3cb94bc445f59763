// The step names in force between the lines, byte for byte: the start of the run, until the first
// line is read, the poll after every line, and the end, where the files are finished and closed.
// Only the error report reads them.
#ifndef UDCSPLIT_LOOP_LOOP_TEXT_H_
#define UDCSPLIT_LOOP_LOOP_TEXT_H_

#include <cstdint>
#include <string_view>

namespace udcsplit::loop_text {

inline constexpr std::string_view kStartLabel = "Start";
inline constexpr std::string_view kPollLabel = "megszakit\xf3 szubrutin";
// A new name, in the form of the others: a write that fails as the files are closed names this
// step, not the poll or the start before it.
inline constexpr std::string_view kEndLabel = "Befejezo szubrutin";

// The step in force when line `lineNumber` is read: the start of the run for the first line, the
// poll after the line before it for every other.
constexpr std::string_view LabelAtLineStart(int64_t lineNumber) {
  return lineNumber == 1 ? kStartLabel : kPollLabel;
}

}  // namespace udcsplit::loop_text

#endif  // UDCSPLIT_LOOP_LOOP_TEXT_H_
