// What a handled signal or console event leaves for the program, the same on every system: the
// first termination signal, a pending interrupt and the attention flag that a waiting loop
// watches. Each system's handler (platform/posix/signals.cpp, platform/windows/signals.cpp) sets
// them through these calls, which touch only lock-free atomics and so may run in a signal
// handler; platform/signals.h reads them.
#ifndef UDCSPLIT_PLATFORM_SIGNAL_FLAGS_H_
#define UDCSPLIT_PLATFORM_SIGNAL_FLAGS_H_

namespace udcsplit {

// Ctrl-C (SIGINT) arrived.
void NoteInterrupt();
// A termination signal arrived; the first one stays.
void NoteTermination(int signal);
// Raises the registered attention flag, if there is one.
void RaiseSignalAttention();

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_SIGNAL_FLAGS_H_
