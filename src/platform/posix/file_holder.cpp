// POSIX locks name no holder; see file_holder.h.
#include "platform/file_holder.h"

namespace udcsplit {

std::string FileInUseLine(const std::string& /*name*/) { return {}; }

}  // namespace udcsplit
