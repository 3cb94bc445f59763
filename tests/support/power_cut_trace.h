// The trace that the power-cut shim (support/power_cut/) writes, read back: the events of one
// traced run, in the order its calls ran. The line format is in support/power_cut/trace.h.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace udcsplit::testing {

// One line of the trace. The kinds:
//   open       an existing file opened for writing; `size` is what it held before the open
//   create     a new file (a new entry in its directory)
//   write, writev, pwrite, pwritev, fallocate, sync_file_range   `size` after the call
//   truncate, ftruncate    (truncate also for an open with O_TRUNC) `size` after the call
//   fsync, fdatasync       of a file: it is on the disk up to `size`
//   fsync-dir              fsync or fdatasync of the directory `name`: its entries are durable
//   syncfs, sync           everything is on the disk
//   rename     `name` renamed to `second`; `size` of the file moved
//   unlink     `name` removed; `size` it had
//   kept       the file's bytes (`size` of them) were copied to `second` ("-": the copy failed)
//              just before the next event took them away
//   kill       the shim killed the process here
struct TraceEvent {
  std::string kind;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = -1;  // -1 where the trace says "-"
  std::string name;   // absolute, as the kernel resolved it
  std::string second;

  // False for open, kept and kill: the events that UDCSPLIT_POWER_CUT_AFTER counts are the rest.
  bool Counted() const;
};

// The events of the trace file at `path`; none when it does not exist (nothing was traced).
// Throws std::runtime_error on a line that is not an event.
std::vector<TraceEvent> ReadTrace(const std::string& path);

// How many of `events` are counted.
int64_t CountedEvents(const std::vector<TraceEvent>& events);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_
