// Waiting for console input, cut short by the signals the run reacts to.
#ifndef UDCSPLIT_PLATFORM_INPUT_WAIT_H_
#define UDCSPLIT_PLATFORM_INPUT_WAIT_H_

#include <optional>

#include "platform/console.h"

namespace udcsplit {

enum class Wait { kReady, kTimeout, kSignal };

// Waits until `fd` is readable, `timeoutMs` passed (-1: no limit) or a signal arrived. A failed
// wait counts as ready: the read that follows meets the failure. On Windows `fd` is a console
// (0 for the standard input), readable when it holds a key.
Wait WaitForInput(int fd, int timeoutMs);
// True when `fd` is readable now.
bool InputReadyNow(int fd);

// True while SIGINT, SIGTERM or SIGHUP waits to be handled.
bool SignalWaiting();
// kSignal for SIGTERM or SIGHUP, kInterrupt for SIGINT (which it takes), else nothing.
std::optional<ReadOutcome> TakeSignalOutcome();

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_INPUT_WAIT_H_
