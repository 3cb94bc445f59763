// The calls that put what was written on the disk: "fsync" and "fdatasync" of a file, either of
// them on a directory ("fsync-dir", which makes its entries durable), "sync_file_range" (which
// makes nothing durable: it neither waits for the disk's cache nor writes the file's size), and
// "syncfs" and "sync" (everything).
#include <fcntl.h>
#include <unistd.h>

#include "power_cut/names.h"
#include "power_cut/next.h"
#include "power_cut/trace.h"
#include "power_cut/traced_call.h"

namespace pc = udcsplit::power_cut;

extern "C" {

int fsync(int fd) {
  static auto* const next = pc::Next(&fsync, "fsync");
  return pc::OnDescriptor(fd, "fsync", "fsync-dir", [&] { return next(fd); });
}

int fdatasync(int fd) {
  static auto* const next = pc::Next(&fdatasync, "fdatasync");
  return pc::OnDescriptor(fd, "fdatasync", "fsync-dir", [&] { return next(fd); });
}

int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
  static auto* const next = pc::Next(&sync_file_range, "sync_file_range");
  return pc::OnDescriptor(fd, "sync_file_range", nullptr,
                          [&] { return next(fd, offset, count, flags); });
}

int syncfs(int fd) {
  static auto* const next = pc::Next(&syncfs, "syncfs");
  if (!pc::Tracing()) return next(fd);
  pc::TraceLock lock;
  const int result = next(fd);
  if (result == 0) pc::EventOn(fd, "syncfs");
  return result;
}

void sync() {
  static auto* const next = pc::Next(&sync, "sync");
  if (!pc::Tracing()) return next();
  pc::TraceLock lock;
  next();
  pc::Event("sync", nullptr, "-");
}

}  // extern "C"
