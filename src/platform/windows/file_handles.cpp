// The helpers of the Windows files; see file_handles.h.
#include "platform/windows/file_handles.h"

#include "base/run_error.h"
#include "base/run_exits.h"
#include "platform/signals.h"
#include "platform/windows/long_path.h"

namespace udcsplit {

void CheckName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw RunError(kErrorBadFileName);
}

HANDLE OpenFile(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  if (const int signal = PendingTerminationSignal(); signal != 0) throw SignalExit{signal};
  if (TakeInterrupt()) throw OperatorAbort{};
  return CreateFileW(SystemPath(name).c_str(), access, share, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileIdentity IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
    return {};
  }
  return {info.dwVolumeSerialNumber,
          (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

bool IsRegular(HANDLE handle, uint64_t* size) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  if (size != nullptr) {
    *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  return true;
}

}  // namespace udcsplit
