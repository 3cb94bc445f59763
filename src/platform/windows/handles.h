// The handles behind the descriptor numbers that platform/'s interfaces take. Only for the files
// of platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_HANDLES_H_
#define UDCSPLIT_PLATFORM_WINDOWS_HANDLES_H_

#include <windows.h>

namespace udcsplit {

// The handle of `fd`: 0, 1 and 2 are the standard handles, another number a descriptor of the
// C runtime; INVALID_HANDLE_VALUE for -1 and for a number with no handle.
HANDLE HandleOf(int fd);

// True when `handle` is a console (input or screen buffer).
bool IsConsole(HANDLE handle);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_HANDLES_H_
