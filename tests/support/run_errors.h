// The run-time error that a step raises, for tests that expect one or none.
#ifndef UDCSPLIT_TESTS_SUPPORT_RUN_ERRORS_H_
#define UDCSPLIT_TESTS_SUPPORT_RUN_ERRORS_H_

#include "base/run_error.h"

namespace udcsplit::testing {

// The error number that `step` throws as RunError, or 0 when it returns.
template <typename Step>
int ErrorOf(Step step) {
  try {
    step();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_RUN_ERRORS_H_
