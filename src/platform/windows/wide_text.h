// Text between the program's UTF-8 and the UTF-16 and code pages of the Windows API. Only for
// the files of platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_WIDE_TEXT_H_
#define UDCSPLIT_PLATFORM_WINDOWS_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace udcsplit {

// UTF-16 of the UTF-8 `text`; an invalid sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// UTF-8 of the UTF-16 `text`; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
// True when `text` is valid UTF-8 (ASCII is).
bool IsUtf8(std::string_view text);
// UTF-8 of `text` in the code page `codePage`.
std::string Utf8FromCodePage(std::string_view text, unsigned codePage);
// `text` (UTF-8) in the code page `codePage`; characters it lacks become its default character.
std::string CodePageFromUtf8(std::string_view text, unsigned codePage);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_WIDE_TEXT_H_
