// The texts of the log's frame, byte for byte: the run header, the block that opens every input
// line, and the run's last line. Recovery reads them back to find where a log ends.
#ifndef UDCSPLIT_OUTPUT_LOG_TEXT_H_
#define UDCSPLIT_OUTPUT_LOG_TEXT_H_

#include <string_view>

namespace udcsplit::log_text {

// The first line of every line block, and of the run header, is three spaces.
inline constexpr std::string_view kBlockStart = "   ";
inline constexpr std::string_view kLineNumber = "Sor szama: ";
inline constexpr std::string_view kEofValue = "A fajlvege mutato erteke: ";
inline constexpr std::string_view kNoMoreLines = "Nincs tobb beolvasando sor.";
// After the run header, when the run keeps no journal: the log's folder could not be written.
inline constexpr std::string_view kNoJournal =
    "Nincs helyreallitasi jegyzek: a naplo mappajaba nem lehet irni.";

}  // namespace udcsplit::log_text

#endif  // UDCSPLIT_OUTPUT_LOG_TEXT_H_
