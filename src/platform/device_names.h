// Names that the system keeps for its devices, so that opening one reaches a device instead of
// making a file: on Windows CON, PRN, AUX, COM1 and the like, in any folder and with any
// extension (a run told to write "aux.txt" would end with status 0 and no file); on POSIX no
// name is kept so (devices live in /dev, where a name says what it is).
#ifndef UDCSPLIT_PLATFORM_DEVICE_NAMES_H_
#define UDCSPLIT_PLATFORM_DEVICE_NAMES_H_

#include <string_view>

namespace udcsplit {

// True when the file name `name` (UTF-8, with or without folders) names a device of the system
// rather than a file. The null device alone ("NUL" on Windows) is not refused: it takes what is
// written as /dev/null does.
bool NamesDevice(std::string_view name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_DEVICE_NAMES_H_
