// The keys in a console's input buffer. Only for the files of platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_INPUT_H_
#define UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_INPUT_H_

#include <windows.h>

#include "platform/windows/console_keys.h"

namespace udcsplit {

// True when the next event in the console `input` is a key. The events before it that are no
// key (keys let go, Shift alone, focus, mouse and size events) are taken out of the buffer, so
// that the console's handle is signalled again only by what comes next.
bool KeyWaitingIn(HANDLE input);

// Reads the events of `input` up to the first key, without waiting when there is none: false
// then. A character beyond U+FFFF comes as two events, which make one key.
bool ReadConsoleKey(HANDLE input, ConsoleKey& key);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_INPUT_H_
