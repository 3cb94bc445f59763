// Reading and cutting a file for recovery; see handle_repair_file.h.
#include "platform/windows/handle_repair_file.h"

#include <algorithm>
#include <climits>

#include "platform/os_error.h"
#include "platform/windows/file_handles.h"

namespace udcsplit {
namespace {

[[noreturn]] void ThrowLastError(const std::string& name) {
  ThrowOsError(static_cast<int>(GetLastError()), name);
}

}  // namespace

HandleRepairFile::~HandleRepairFile() { CloseHandle(handle_); }

uint64_t HandleRepairFile::Size() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_, &size)) ThrowLastError(name_);
  return static_cast<uint64_t>(size.QuadPart);
}

size_t HandleRepairFile::ReadAt(uint64_t offset, char* buffer, size_t capacity) {
  size_t done = 0;
  while (done < capacity) {
    OVERLAPPED at{};
    const uint64_t from = offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(capacity - done, INT_MAX));
    if (!ReadFile(handle_, buffer + done, wanted, &n, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError(name_);
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

void HandleRepairFile::CutTo(uint64_t size) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_) ||
      !FlushFileBuffers(handle_)) {
    ThrowLastError(name_);
  }
}

FileIdentity HandleRepairFile::Identity() { return IdentityOfHandle(handle_); }

}  // namespace udcsplit
