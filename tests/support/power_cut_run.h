// Running a program under the power-cut shim (support/power_cut/): the environment that preloads
// it, names the trace and sets the event after which the process kills itself.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_RUN_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_RUN_H_

#include <cstdint>
#include <string>

#include "support/binary_runner.h"

namespace udcsplit::testing {

constexpr const char* kPowerCutTrace = "UDCSPLIT_POWER_CUT_TRACE";
constexpr const char* kPowerCutAfter = "UDCSPLIT_POWER_CUT_AFTER";

// The environment, for RunUdcsplitWith or RunProgramWith, that runs a program under the shim
// with its trace appended to `trace` (the kept copies beside it, as `trace`.kept.N), killed
// with SIGKILL right after the `after`-th counted event when `after` is above 0. Under a
// sanitizer, whose runtime must be the first library the program loads, the runtime that this
// test process loaded is preloaded ahead of the shim: the program's calls reach the sanitizer's
// interceptors and then the shim. Give each traced run a trace of its own.
Environment PowerCutEnvironment(const std::string& trace, int64_t after = 0);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_RUN_H_
