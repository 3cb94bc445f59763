// Reading an input file; see handle_source.h.
#include "platform/windows/handle_source.h"

#include <algorithm>
#include <climits>

#include "platform/os_error.h"
#include "platform/windows/file_handles.h"

namespace udcsplit {

HandleSource::HandleSource(HANDLE handle, std::string name)
    : handle_(handle), name_(std::move(name)) {
  regular_ = IsRegular(handle_, &sizeAtOpen_);
}

HandleSource::~HandleSource() { CloseHandle(handle_); }

size_t HandleSource::Read(char* buffer, size_t capacity) {
  DWORD read = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(capacity, INT_MAX));
  if (!ReadFile(handle_, buffer, wanted, &read, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    ThrowOsError(static_cast<int>(error), name_);
  }
  bytesRead_ += read;
  return read;
}

bool HandleSource::Shrunk() {
  uint64_t size = 0;
  if (!regular_ || !IsRegular(handle_, &size)) return false;
  return size < std::max(bytesRead_, sizeAtOpen_);
}

}  // namespace udcsplit
