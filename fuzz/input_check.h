// One input file's bytes through the line loop and the analysis, on in-memory files, with the
// checks that hold for any input: the run returns (through the end of the input or a run-time
// error), every record begins with its line's item id and prefix mark and stands in the log
// right after its writer's line, and every log line ends with CR LF.
#ifndef UDCSPLIT_FUZZ_INPUT_CHECK_H_
#define UDCSPLIT_FUZZ_INPUT_CHECK_H_

#include <string>
#include <string_view>

namespace udcsplit::fuzzing {

// Empty when every check holds, else what went wrong.
std::string CheckInput(std::string_view bytes);

}  // namespace udcsplit::fuzzing

#endif  // UDCSPLIT_FUZZ_INPUT_CHECK_H_
