// Threads of the program's own that never take a signal.
//
// The signal handlers only raise flags; a signal must interrupt the main thread's waits (a read
// of the input, the dialog), so every other thread blocks every signal from its first
// instruction on.
#ifndef UDCSPLIT_PLATFORM_QUIET_THREAD_H_
#define UDCSPLIT_PLATFORM_QUIET_THREAD_H_

#include <functional>
#include <thread>

namespace udcsplit {

// Starts `body` on a new thread that blocks every signal. When the system has no thread to give,
// the result is not joinable and `body` never runs.
std::thread StartQuietThread(std::function<void()> body);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_QUIET_THREAD_H_
