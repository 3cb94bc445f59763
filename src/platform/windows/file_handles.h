// What the Windows files share: opening by a UTF-8 name through the wide API, looking at an open
// handle, and the mode of sharing that keeps a second run off an output. Only for the files of
// platform/windows.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_FILE_HANDLES_H_
#define UDCSPLIT_PLATFORM_WINDOWS_FILE_HANDLES_H_

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace udcsplit {

// Refuses (error 64) an empty name and one with a NUL byte, which would silently cut it short.
void CheckName(const std::string& name);

// CreateFileW of the UTF-8 `name`. A pending Ctrl-Break or closed console throws SignalExit,
// and Ctrl-C OperatorAbort, as the POSIX open that waits does. INVALID_HANDLE_VALUE with
// GetLastError() on failure.
HANDLE OpenFile(const std::string& name, DWORD access, DWORD share, DWORD disposition);

// Outputs are shared for reading only: a second program that opens one for writing is refused
// (ERROR_SHARING_VIOLATION, error 70), as the lock of a POSIX output refuses a second run,
// while a reader may still look at the log.
inline constexpr DWORD kShareOutput = FILE_SHARE_READ | FILE_SHARE_DELETE;
// Inputs let anybody else read, write and remove them, as on POSIX.
inline constexpr DWORD kShareInput = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The volume and file index of an open file on a disk; not `known` for a console, a pipe or a
// device.
FileIdentity IdentityOfHandle(HANDLE handle);
// True when `handle` is a file on a disk; its size goes to `size` when given.
bool IsRegular(HANDLE handle, uint64_t* size = nullptr);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_FILE_HANDLES_H_
