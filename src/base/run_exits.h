// The ways out of a run that are not errors: each skips the steps in between and is caught in
// the same one place as the error trap, the program's states (run/program).
#ifndef UDCSPLIT_BASE_RUN_EXITS_H_
#define UDCSPLIT_BASE_RUN_EXITS_H_

namespace udcsplit {

// A key seen by a poll inside a character scan: the line is abandoned and the program goes
// straight to the exit prompt.
struct ImmediateExit {};

// Ctrl-C during the dialog or at the exit prompt: the program ends at once.
struct OperatorAbort {};

// SIGTERM, SIGHUP or SIGQUIT: the program ends at once, after every written byte reached the
// disk.
struct SignalExit {
  int signal;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RUN_EXITS_H_
