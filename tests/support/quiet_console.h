// The console with no operator (platform/quiet_console.h), under the name the tests, the fuzzer
// and the benchmarks know it by.
#ifndef UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_
#define UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_

#include "platform/quiet_console.h"

namespace udcsplit::testing {

using udcsplit::QuietConsole;

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_QUIET_CONSOLE_H_
