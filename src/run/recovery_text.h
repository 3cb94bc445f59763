// The texts that recovery writes to the console. They are new with recovery, so they are English
// in the source, kept in this one table for translation; "{}" stands for a value put in.
#ifndef UDCSPLIT_RUN_RECOVERY_TEXT_H_
#define UDCSPLIT_RUN_RECOVERY_TEXT_H_

#include <string_view>

namespace udcsplit::recovery_text {

inline constexpr std::string_view kNothingNeeded =
    "Nothing to recover: the files end with input line {}.";
inline constexpr std::string_view kCut = "{}: cut back from {} to {} bytes.";
inline constexpr std::string_view kRecovered = "The files now end with input line {}.";
inline constexpr std::string_view kNextLine = "Answer this at \"Kovetkezo sor:\" to go on:";
inline constexpr std::string_view kNoFit =
    "The journal {} fits none of the files' ends: they hold less than when its run began. "
    "Nothing was changed.";
inline constexpr std::string_view kFailed = "Recovery failed with error {}.";

}  // namespace udcsplit::recovery_text

#endif  // UDCSPLIT_RUN_RECOVERY_TEXT_H_
