// The trace of the power-cut shim: one line per call that changed a file, a directory entry or
// what is on the disk, in the order the calls ran, and the kill after the N-th of them.
//
// The process is traced when UDCSPLIT_POWER_CUT_TRACE names the trace file (appended to, created
// when missing); UDCSPLIT_POWER_CUT_AFTER=N (N >= 1) makes it kill itself with SIGKILL right
// after the N-th counted event. A line is
//
//   <kind> TAB <dev>:<ino> TAB <size> TAB <name> [TAB <second name>] LF
//
// <size> is the file's size in bytes after the call ("-" where it means nothing: a directory,
// a sync of everything), <name> its absolute name as the kernel resolves it. The lines not
// counted are "open" (an existing file opened for writing; its size before anything changed),
// "kept" (the bytes that the next event takes away were copied to <second name>) and "kill";
// every other line is one counted event, one per successful call. tests/support/power_cut_trace.h
// reads the trace and lists the kinds.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_

#include <sys/stat.h>

#include <cstddef>

namespace udcsplit::power_cut {

// Room for one absolute name, as the kernel allows it.
constexpr size_t kNameRoom = 4096;

// True when the process runs with a trace.
bool Tracing();

// Held around a traced call and its lines: no other thread's traced call comes between a call
// and its line, and none runs after the kill. A signal handler must not make a traced call.
class TraceLock {
 public:
  TraceLock();
  ~TraceLock();
  TraceLock(const TraceLock&) = delete;
  TraceLock& operator=(const TraceLock&) = delete;
};

// Appends a line that is not counted. `info` null writes "0:0" and "-".
// REQUIRES: a TraceLock held.
void Note(const char* kind, const struct stat* info, const char* name,
          const char* second = nullptr);

// Appends a counted event, and kills the process when it is the N-th.
// REQUIRES: a TraceLock held.
void Event(const char* kind, const struct stat* info, const char* name,
           const char* second = nullptr);

// A fresh name beside the trace for a copy of bytes about to be taken away.
// REQUIRES: a TraceLock held.
void NextCopyName(char (&name)[kNameRoom]);

}  // namespace udcsplit::power_cut

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_TRACE_H_
