// File names at any length; see long_path.h.
#include "platform/windows/long_path.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "C:\..." or "C:/...".
bool IsDrivePath(std::wstring_view path) {
  return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' &&
         (path[2] == L'\\' || path[2] == L'/');
}

}  // namespace

std::wstring ExtendedLengthPath(std::wstring_view full) {
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return std::wstring(full);
  if (IsDrivePath(full)) return L"\\\\?\\" + std::wstring(full);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(full.substr(2));
  return std::wstring(full);
}

std::wstring SystemPath(const std::string& name) {
  std::wstring wide = WideFromUtf8(name);
  if (wide.size() < kLongPathLength || wide.starts_with(L"\\\\?\\")) return wide;
  // The length with the terminating NUL, then the path and its length without it.
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;  // the open reports what is wrong with the name
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return wide;
  full.resize(size);
  return ExtendedLengthPath(full);
}

}  // namespace udcsplit
