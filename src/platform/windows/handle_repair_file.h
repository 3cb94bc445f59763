// An output file that recovery reads anywhere and cuts short, through its handle.
#ifndef UDCSPLIT_PLATFORM_WINDOWS_HANDLE_REPAIR_FILE_H_
#define UDCSPLIT_PLATFORM_WINDOWS_HANDLE_REPAIR_FILE_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace udcsplit {

class HandleRepairFile : public RepairFile {
 public:
  // Takes `handle`, open for reading and writing and shared for reading only, which it closes.
  HandleRepairFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~HandleRepairFile() override;
  HandleRepairFile(const HandleRepairFile&) = delete;
  HandleRepairFile& operator=(const HandleRepairFile&) = delete;

  uint64_t Size() override;
  size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) override;
  // SetEndOfFile, then FlushFileBuffers, so that the cut is on the disk.
  void CutTo(uint64_t size) override;
  FileIdentity Identity() override;

 private:
  HANDLE handle_;
  std::string name_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_WINDOWS_HANDLE_REPAIR_FILE_H_
