// POSIX keeps no file names for devices; see device_names.h.
#include "platform/device_names.h"

namespace udcsplit {

bool NamesDevice(std::string_view /*name*/) { return false; }

}  // namespace udcsplit
