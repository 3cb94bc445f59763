// The console made for the program alone; see console_window.h.
#include "platform/console_window.h"

#include <windows.h>

#include "platform/path_folder.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {

bool ConsoleIsOwnWindow() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

bool EnterFolderOf(const std::string& name) {
  return SetCurrentDirectoryW(WideFromUtf8(FolderOf(name)).c_str()) != 0;
}

}  // namespace udcsplit
