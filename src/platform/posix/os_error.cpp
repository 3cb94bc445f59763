// errno to error number, in one place.
#include "platform/os_error.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/run_error.h"
#include "platform/path_folder.h"

namespace udcsplit {
namespace {

// A missing file is 53 only when the folder that should hold it exists; a missing folder on the
// path is 76.
ErrorNumber MissingEntryNumber(const std::string& name) {
  const std::string folder = FolderOf(name);
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kErrorFileNotFound;
  return kErrorPathNotFound;
}

}  // namespace

ErrorNumber ErrorNumberFor(int errnoValue, const std::string& name) {
  switch (errnoValue) {
    case ENOENT:
      return MissingEntryNumber(name);
    case ENOTDIR:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kErrorAccessDenied;
    case EROFS:
      return kErrorWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return kErrorBadFileName;
    case ENOMEM:
      return kErrorOutOfMemory;
    default:
      return kErrorIo;
  }
}

void ThrowOsError(int errnoValue, const std::string& name) {
  throw RunError(ErrorNumberFor(errnoValue, name));
}

}  // namespace udcsplit
