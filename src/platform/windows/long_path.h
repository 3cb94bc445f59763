// File names as the wide file functions of Windows take them at any length. Without the
// machine's LongPathsEnabled policy, CreateFileW and the rest refuse a path of MAX_PATH (260)
// characters or more, unless it is a full path with the \\?\ prefix, which Windows hands on
// as it is. Only for the files of platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_LONG_PATH_H_
#define UDCSPLIT_PLATFORM_WINDOWS_LONG_PATH_H_

#include <string>
#include <string_view>

namespace udcsplit {

// Paths at least this long are prefixed: MAX_PATH less the room of an 8.3 name, the limit of a
// folder's path.
inline constexpr size_t kLongPathLength = 248;

// The name to hand to CreateFileW, MoveFileExW, DeleteFileW or GetFileAttributesW for the
// UTF-8 file name `name`: the name as given while it is shorter than kLongPathLength; else its
// full path (made by GetFullPathNameW from the current folder, with '/' turned into '\' and
// "." and ".." resolved, which a prefixed path may not hold) with the prefix.
std::wstring SystemPath(const std::string& name);

// The full path `full` with the prefix: "\\?\C:\a" for "C:\a", "\\?\UNC\server\share\a" for
// "\\server\share\a"; `full` itself when it is prefixed already (\\?\, \\.\) or not a full path.
std::wstring ExtendedLengthPath(std::wstring_view full);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_LONG_PATH_H_
