// Threads of a run that leave every signal to the main thread, and how many cores a run may use.
//
// The signal handlers only raise flags that the main thread reads; a signal delivered to a helper
// thread would not interrupt the main thread's waits. So every helper thread starts with all
// signals blocked.
#ifndef UDCSPLIT_PLATFORM_THREADS_H_
#define UDCSPLIT_PLATFORM_THREADS_H_

#include <functional>
#include <thread>

namespace udcsplit {

// Starts `body` on a thread that blocks every signal. Throws std::system_error when the system
// cannot start a thread.
std::thread StartHelperThread(std::function<void()> body);

// The number of cores this process may run on (at least 1).
int UsableCores();

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_THREADS_H_
