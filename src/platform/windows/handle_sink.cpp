// Writing an output file; see handle_sink.h.
#include "platform/windows/handle_sink.h"

#include <algorithm>
#include <climits>

#include "base/run_error.h"
#include "platform/os_error.h"
#include "platform/windows/file_handles.h"
#include "platform/windows/signal_event.h"

namespace udcsplit {
namespace {

bool MoveTo(HANDLE handle, uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

HandleSink::HandleSink(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {
  regular_ = IsRegular(handle_, &end_);
  if (regular_) MoveTo(handle_, end_);
}

HandleSink::~HandleSink() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

void HandleSink::WriteParts(std::span<const std::string_view> parts) {
  if (handle_ == INVALID_HANDLE_VALUE) throw RunError(kErrorIo);
  const uint64_t start = end_;
  uint64_t written = 0;
  for (std::string_view part : parts) {
    while (!part.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<size_t>(part.size(), INT_MAX));
      DWORD n = 0;
      BOOL ok = FALSE;
      if (regular_) {
        ok = WriteFile(handle_, part.data(), wanted, &n, nullptr);
      } else {
        // A pipe nobody reads would block for ever; Ctrl-Break or a closing console ends that.
        const CancellableIo cancellable;
        ok = WriteFile(handle_, part.data(), wanted, &n, nullptr);
      }
      if (!ok || n == 0) {
        const DWORD error = ok ? ERROR_DISK_FULL : GetLastError();
        CutToLastLineEnd(start, parts, written);
        ThrowOsError(static_cast<int>(error), name_);
      }
      part.remove_prefix(n);
      written += n;
      end_ += n;
    }
  }
}

void HandleSink::Sync() {
  if (handle_ == INVALID_HANDLE_VALUE) throw RunError(kErrorIo);
  if (!regular_) return;
  if (!FlushFileBuffers(handle_)) ThrowOsError(static_cast<int>(GetLastError()), name_);
}

void HandleSink::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  const HANDLE handle = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  if (!CloseHandle(handle)) ThrowOsError(static_cast<int>(GetLastError()), name_);
}

// A write that stopped part way (a full disk) may have left half a line at the end of the
// file: the file is cut back to the last line end among the first `written` bytes of `parts`,
// so that no reader finds half a record.
void HandleSink::CutToLastLineEnd(uint64_t start, std::span<const std::string_view> parts,
                                  uint64_t written) {
  if (!regular_) return;
  uint64_t lineEnd = 0;
  uint64_t offset = 0;
  for (const std::string_view part : parts) {
    if (offset >= written) break;
    const size_t end = part.substr(0, static_cast<size_t>(written - offset)).rfind('\n');
    if (end != std::string_view::npos) lineEnd = offset + end + 1;
    offset += part.size();
  }
  const uint64_t cut = start + lineEnd;
  if (cut == end_) return;
  if (MoveTo(handle_, cut) && SetEndOfFile(handle_)) end_ = cut;
}

}  // namespace udcsplit
