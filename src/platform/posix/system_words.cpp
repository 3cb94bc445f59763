// The texts of POSIX; see system_words.h.
#include "platform/system_words.h"

namespace udcsplit {

const char* OnThisSystem(const char* posix, const char* /*windows*/) { return posix; }

}  // namespace udcsplit
