// The texts of the log's frame, byte for byte: the run header, the block that opens every input
// line, and the run's last line. Recovery reads the line blocks back to find where a log ends.
#ifndef UDCSPLIT_OUTPUT_LOG_TEXT_H_
#define UDCSPLIT_OUTPUT_LOG_TEXT_H_

#include <string_view>

namespace udcsplit::log_text {

// The first line of every line block, and of the run header, is three spaces.
inline constexpr std::string_view kBlockStart = "   ";
inline constexpr std::string_view kLineNumber = "Sor szama: ";
inline constexpr std::string_view kEofValue = "A fajlvege mutato erteke: ";
inline constexpr std::string_view kNoMoreLines = "Nincs tobb beolvasando sor.";

}  // namespace udcsplit::log_text

#endif  // UDCSPLIT_OUTPUT_LOG_TEXT_H_
