// Conversions through MultiByteToWideChar and WideCharToMultiByte; see wide_text.h.
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace udcsplit {
namespace {

std::wstring WideFrom(std::string_view text, unsigned codePage, DWORD flags) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::string NarrowFrom(std::wstring_view text, unsigned codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return WideFrom(text, CP_UTF8, 0); }

std::string Utf8FromWide(std::wstring_view text) { return NarrowFrom(text, CP_UTF8); }

bool IsUtf8(std::string_view text) {
  if (text.empty()) return true;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::string Utf8FromCodePage(std::string_view text, unsigned codePage) {
  return Utf8FromWide(WideFrom(text, codePage, 0));
}

std::string CodePageFromUtf8(std::string_view text, unsigned codePage) {
  if (codePage == CP_UTF8) return std::string(text);
  return NarrowFrom(WideFromUtf8(text), codePage);
}

}  // namespace udcsplit
