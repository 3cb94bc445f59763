// The program's bytes written to a console window, which shows bytes in its code page (852 on a
// Hungarian desk) but the program's own text is UTF-8 wherever it is not ASCII. Only for the
// files of platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_TEXT_H_
#define UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_TEXT_H_

#include <windows.h>

#include <string_view>

namespace udcsplit {

// Writes `bytes` to the console `handle`: each run of well-formed UTF-8 as its characters, every
// other byte as it stands, for the code page to show. False when the console took nothing.
bool WriteConsoleText(HANDLE handle, std::string_view bytes);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_CONSOLE_TEXT_H_
