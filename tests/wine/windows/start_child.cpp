// A Windows program for the tests of udcsplit.exe under Wine: it starts the program its
// arguments name and ends with that program's exit code. With --console-modes first it writes
// the console's input and output modes before and after the child ran in the same console
// ("modes before: in 1f7 out 7"), which a program must leave as it found them. With --no-output
// first it starts the child with no standard output at all, as a Windows program can be
// started, which no Linux shell can make under Wine. With --code-page=N first it gives the
// console the output code page N (852 for a Hungarian console, say) before the child runs in it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Ctrl-C reaches every program of the console: it is the child's to act on, not this one's. (A
// handler, unlike ignoring Ctrl-C, is not handed down to the child.)
BOOL WINAPI LeaveItToTheChild(DWORD /*event*/) { return TRUE; }

void WriteModes(const char* when) {
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD in = 0;
  DWORD out = 0;
  GetConsoleMode(input, &in);
  GetConsoleMode(output, &out);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "modes %s: in %lx out %lx\r\n", when,
                                   static_cast<unsigned long>(in), static_cast<unsigned long>(out));
  DWORD written = 0;
  WriteFile(output, line, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(input);
  CloseHandle(output);
}

// The command line after the first `skip` arguments, as this program was given it.
std::wstring CommandAfter(int skip) {
  const wchar_t* rest = GetCommandLineW();
  for (int k = 0; k <= skip; ++k) {
    bool quoted = false;
    while (*rest != L'\0' && (quoted || (*rest != L' ' && *rest != L'\t'))) {
      if (*rest == L'"') quoted = !quoted;
      ++rest;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
  }
  return rest;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return 125;
  const std::string mode = argv[1];
  const bool modes = mode == "--console-modes";
  const bool noOutput = mode == "--no-output";
  constexpr std::string_view kCodePage = "--code-page=";
  const bool codePage = mode.rfind(kCodePage, 0) == 0;
  if (!modes && !noOutput && !codePage) return 125;
  if (codePage && !SetConsoleOutputCP(std::stoul(mode.substr(kCodePage.size())))) return 124;
  SetConsoleCtrlHandler(LeaveItToTheChild, TRUE);
  if (modes) WriteModes("before");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (noOutput) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nullptr;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  std::wstring command = CommandAfter(1);
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &child)) {
    return 126;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 127;
  GetExitCodeProcess(child.hProcess, &code);
  if (modes) WriteModes("after");
  return static_cast<int>(code);
}
