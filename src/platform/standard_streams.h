// Writing a whole text to standard output or standard error, for the answers that the program
// gives without running (help, version, usage errors).
#ifndef UDCSPLIT_PLATFORM_STANDARD_STREAMS_H_
#define UDCSPLIT_PLATFORM_STANDARD_STREAMS_H_

#include <string_view>

namespace udcsplit {

// Write all of `text`; false when the system refused some of it (a full disk, a closed pipe).
bool WriteToStandardOutput(std::string_view text);
bool WriteToStandardError(std::string_view text);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_STANDARD_STREAMS_H_
