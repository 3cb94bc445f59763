// Whether the program has a console window of its own: on Windows, Explorer starts a console
// program for the files dropped onto it (or for a double-click) in a console window made for it
// alone, which closes the moment the program ends, so that what the program says there must
// wait for a key. A program started from a shell shares the shell's console.
#ifndef UDCSPLIT_PLATFORM_CONSOLE_WINDOW_H_
#define UDCSPLIT_PLATFORM_CONSOLE_WINDOW_H_

#include <string>

namespace udcsplit {

// True when the program's console was made for it alone: no other program shares it
// (GetConsoleProcessList counts one process). Always false on POSIX, where the terminal stays
// with its shell.
bool ConsoleIsOwnWindow();

// Makes the folder that holds the file `name` the current one, so that a run's outputs land
// beside it; false when it cannot (the run then stays where it is).
bool EnterFolderOf(const std::string& name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_CONSOLE_WINDOW_H_
