// The file system of Windows: names in UTF-8 opened through the wide API, which file opens how,
// each failure mapped to an error number; the files themselves are HandleSource, HandleSink and
// HandleRepairFile.
#include "platform/files.h"

#include <windows.h>

#include "base/run_error.h"
#include "platform/os_error.h"
#include "platform/windows/file_handles.h"
#include "platform/windows/handle_repair_file.h"
#include "platform/windows/handle_sink.h"
#include "platform/windows/handle_source.h"
#include "platform/windows/long_path.h"

namespace udcsplit {
namespace {

[[noreturn]] void ThrowLastError(const std::string& name) {
  ThrowOsError(static_cast<int>(GetLastError()), name);
}

HANDLE DuplicateStandard(DWORD which) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0,
                       FALSE, DUPLICATE_SAME_ACCESS)) {
    ThrowLastError("-");
  }
  return copy;
}

// Every output named "-" is the one standard output, which a run writes through one buffer, so
// that its records and log lines come out in the order they were written, as on POSIX, where
// even a pipe has an inode. A pipe, a console or a device has no file index here: it is given
// a device number beyond any 32-bit volume serial number, which no file on a disk has.
FileIdentity StandardOutputIdentity() {
  const FileIdentity identity = IdentityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
  if (identity.known) return identity;
  return {uint64_t{1} << 32, 0, true};
}

// Opened without emptying it and created only when missing, so that the run knows which files
// it made and a file that another program holds is left as it was.
OpenedOutput OpenOutput(const std::string& name, bool empty) {
  CheckName(name);
  OpenedOutput opened;
  constexpr DWORD kAccess = GENERIC_WRITE | GENERIC_READ;
  HANDLE handle = OpenFile(name, kAccess, kShareOutput, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    handle = OpenFile(name, kAccess, kShareOutput, CREATE_NEW);
    opened.created = handle != INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      handle = OpenFile(name, kAccess, kShareOutput, OPEN_EXISTING);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    // Another program has the file open for writing: it is in use, as a locked POSIX output.
    if (GetLastError() == ERROR_SHARING_VIOLATION) throw RunError(kErrorFileInUse, name);
    ThrowLastError(name);
  }
  uint64_t size = 0;
  opened.regular = IsRegular(handle, &size);
  if (empty && size > 0) {
    if (!SetEndOfFile(handle)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      ThrowOsError(static_cast<int>(error), name);
    }
    size = 0;
  }
  opened.size = size;
  opened.identity = IdentityOfHandle(handle);
  opened.sink = std::make_unique<HandleSink>(handle, name);
  return opened;
}

}  // namespace

FileIdentity SystemFileSystem::IdentityOf(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutputIdentity();
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  // No access asked for: only the file's identity is read, whoever holds it open.
  const HANDLE handle = CreateFileW(SystemPath(name).c_str(), 0, kShareInput, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = IdentityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

OpenedInput SystemFileSystem::OpenForReading(const std::string& name) {
  OpenedInput opened;
  if (IsStandardStream(name)) {
    if (standardInputClosed_) throw RunError(kErrorIo);
    const HANDLE handle = DuplicateStandard(STD_INPUT_HANDLE);
    uint64_t size = 0;
    if (IsRegular(handle, &size)) {
      opened.identity = IdentityOfHandle(handle);
      opened.size = static_cast<int64_t>(size);
    }
    opened.source = std::make_unique<HandleSource>(handle, name);
    return opened;
  }
  CheckName(name);
  const HANDLE handle = OpenFile(name, GENERIC_READ, kShareInput, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(name);
  uint64_t size = 0;
  if (IsRegular(handle, &size)) opened.size = static_cast<int64_t>(size);
  opened.identity = IdentityOfHandle(handle);
  opened.source = std::make_unique<HandleSource>(handle, name);
  return opened;
}

OpenedOutput SystemFileSystem::OpenForAppend(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutput(name, false);
}

OpenedOutput SystemFileSystem::OpenForWriting(const std::string& name) {
  if (IsStandardStream(name)) return StandardOutput(name);
  return OpenOutput(name, true);
}

std::unique_ptr<ByteSink> SystemFileSystem::OpenFresh(const std::string& name) {
  CheckName(name);
  // CREATE_NEW fails on any name that stands for something, a link or junction among them.
  const HANDLE handle = OpenFile(name, GENERIC_WRITE, kShareInput, CREATE_NEW);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) throw RunError(kErrorSameFile);
    ThrowLastError(name);
  }
  return std::make_unique<HandleSink>(handle, name);
}

// Standard output is written as it stands whatever the mode.
OpenedOutput SystemFileSystem::StandardOutput(const std::string& name) const {
  if (standardOutputClosed_) throw RunError(kErrorDiskFull);
  OpenedOutput opened;
  const HANDLE handle = DuplicateStandard(STD_OUTPUT_HANDLE);
  opened.identity = StandardOutputIdentity();
  opened.sink = std::make_unique<HandleSink>(handle, name);
  return opened;
}

// NTFS keeps a journal of its folders' entries, which a file's own FlushFileBuffers makes sure
// of: a folder has nothing to sync of its own.
void SystemFileSystem::SyncFolderOf(const std::string& name) { static_cast<void>(name); }

void SystemFileSystem::Rename(const std::string& from, const std::string& to) {
  if (!MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(to);
  }
}

std::unique_ptr<RepairFile> SystemFileSystem::OpenForRepair(const std::string& name) {
  CheckName(name);
  const HANDLE handle = OpenFile(name, GENERIC_READ | GENERIC_WRITE, kShareOutput, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) throw RunError(kErrorFileInUse, name);
    ThrowLastError(name);
  }
  if (!IsRegular(handle)) {
    CloseHandle(handle);
    throw RunError(kErrorAccessDenied);
  }
  return std::make_unique<HandleRepairFile>(handle, name);
}

void SystemFileSystem::Remove(const std::string& name) {
  CheckName(name);
  if (!DeleteFileW(SystemPath(name).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    ThrowLastError(name);
  }
}

}  // namespace udcsplit
