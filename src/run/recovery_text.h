// The texts that recovery writes to the console. They are new with recovery, so they are English
// in the source and marked for the translation catalogue; "%s" stands for a value put in.
#ifndef UDCSPLIT_RUN_RECOVERY_TEXT_H_
#define UDCSPLIT_RUN_RECOVERY_TEXT_H_

#include "platform/translation.h"

namespace udcsplit::recovery_text {

inline constexpr const char* kNothingNeeded =
    N_("Nothing to recover: the files end with input line %s.");
inline constexpr const char* kCut = N_("%s: cut back from %s to %s bytes.");
inline constexpr const char* kRecovered = N_("The files now end with input line %s.");
inline constexpr const char* kNextLine = N_("Answer this at \"Kovetkezo sor:\" to go on:");
inline constexpr const char* kNoFit =
    N_("The journal %s fits none of the files' ends: they hold less than when its run began. "
       "Nothing was changed.");
inline constexpr const char* kFailed = N_("Recovery failed with error %s.");

}  // namespace udcsplit::recovery_text

#endif  // UDCSPLIT_RUN_RECOVERY_TEXT_H_
