// The command line on Windows: the UTF-16 one, read again and converted to UTF-8; see
// program_arguments.h.
#include "platform/program_arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace udcsplit {

ProgramArguments::ProgramArguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
  } else {
    texts_.assign(argv, argv + argc);
  }
  for (std::string& text : texts_) values_.push_back(text.data());
  values_.push_back(nullptr);
}

}  // namespace udcsplit
