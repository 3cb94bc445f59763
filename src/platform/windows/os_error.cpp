// GetLastError() to error number, in one place, as platform/posix/os_error.cpp maps errno.
#include "platform/os_error.h"

#include <windows.h>

#include "base/run_error.h"
#include "platform/path_folder.h"
#include "platform/windows/long_path.h"

namespace udcsplit {
namespace {

// A missing file is 53 only when the folder that should hold it exists; a missing folder on the
// path is 76 (Windows itself says ERROR_PATH_NOT_FOUND then, except for some names).
ErrorNumber MissingEntryNumber(const std::string& name) {
  const std::string folder = FolderOf(name);
  const DWORD attributes = GetFileAttributesW(SystemPath(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return kErrorFileNotFound;
  }
  return kErrorPathNotFound;
}

}  // namespace

ErrorNumber ErrorNumberFor(int systemError, const std::string& name) {
  switch (static_cast<DWORD>(systemError)) {
    case ERROR_FILE_NOT_FOUND:
      return MissingEntryNumber(name);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:
      return kErrorPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return kErrorAccessDenied;
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
      return kErrorWriteProtected;
    // Another program has the file open or locked.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kErrorFileInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return kErrorDiskFull;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kErrorTooManyFiles;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return kErrorBadFileName;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kErrorOutOfMemory;
    default:
      return kErrorIo;
  }
}

void ThrowOsError(int systemError, const std::string& name) {
  const DWORD error = static_cast<DWORD>(systemError);
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    throw RunError(kErrorFileInUse, name);
  }
  throw RunError(ErrorNumberFor(systemError, name));
}

}  // namespace udcsplit
