// The loader of Windows: LoadLibraryExW and GetProcAddress, whose failures are told by
// FormatMessageW.
//
// A DLL is looked for beside the program, then in each folder of PATH, by its full path, so
// that the current folder (where the cataloguer's files are) never supplies one; the folders
// the DLL's own dependencies are looked for in start with its own.
#include "platform/shared_library.h"

#include <windows.h>

#include <string_view>

#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view message(text, length);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.remove_suffix(1);
  }
  std::string said = length > 0 ? Utf8FromWide(message) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  return said;
}

std::wstring ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

HMODULE LoadFrom(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return nullptr;
  const std::wstring path = folder + L"\\" + name;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void* OpenSharedLibrary(const char* name, std::string& problem) {
  const std::wstring wide = WideFromUtf8(name);
  // The library stays loaded to the end of the process: what it set up must outlive every
  // caller.
  if (HMODULE library = LoadFrom(ProgramFolder(), wide)) return library;
  std::wstring path(32768, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
  DWORD error = ERROR_MOD_NOT_FOUND;
  for (size_t from = 0; from <= path.size();) {
    size_t to = path.find(L';', from);
    if (to == std::wstring::npos) to = path.size();
    if (HMODULE library = LoadFrom(path.substr(from, to - from), wide)) return library;
    if (GetLastError() != ERROR_SUCCESS && GetLastError() != ERROR_FILE_NOT_FOUND) {
      error = GetLastError();
    }
    from = to + 1;
  }
  problem = std::string(name) + ": " + SystemMessage(error);
  return nullptr;
}

void* FindSymbol(void* library, const char* symbol, std::string& problem) {
  FARPROC address = GetProcAddress(static_cast<HMODULE>(library), symbol);
  if (address == nullptr) problem = std::string(symbol) + ": " + SystemMessage(GetLastError());
  return reinterpret_cast<void*>(address);
}

}  // namespace udcsplit
