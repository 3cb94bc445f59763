// A terminal stays with its shell on POSIX; see console_window.h.
#include "platform/console_window.h"

#include <unistd.h>

#include "platform/path_folder.h"

namespace udcsplit {

bool ConsoleIsOwnWindow() { return false; }

bool EnterFolderOf(const std::string& name) { return chdir(FolderOf(name).c_str()) == 0; }

}  // namespace udcsplit
