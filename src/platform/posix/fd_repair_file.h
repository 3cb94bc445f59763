// An output file that recovery reads anywhere and cuts short, through its descriptor.
#ifndef UDCSPLIT_PLATFORM_POSIX_FD_REPAIR_FILE_H_
#define UDCSPLIT_PLATFORM_POSIX_FD_REPAIR_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace udcsplit {

class FdRepairFile : public RepairFile {
 public:
  // Takes `fd`, open for reading and writing and locked, which it closes.
  FdRepairFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~FdRepairFile() override;
  FdRepairFile(const FdRepairFile&) = delete;
  FdRepairFile& operator=(const FdRepairFile&) = delete;

  uint64_t Size() override;
  size_t ReadAt(uint64_t offset, char* buffer, size_t capacity) override;
  void CutTo(uint64_t size) override;
  FileIdentity Identity() override;

 private:
  int fd_;
  std::string name_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_POSIX_FD_REPAIR_FILE_H_
