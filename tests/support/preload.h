// Preloading a shim library into a program that a test runs.
#ifndef UDCSPLIT_TESTS_SUPPORT_PRELOAD_H_
#define UDCSPLIT_TESTS_SUPPORT_PRELOAD_H_

#include <string>

namespace udcsplit::testing {

// The LD_PRELOAD list that puts the shim at `shim` into a program: the sanitizer runtimes that
// this test process loaded first (a sanitizer's runtime must be the first library a program
// loads, and the program's calls then reach its interceptors before the shim), the shim, then
// what LD_PRELOAD held already.
std::string PreloadList(const std::string& shim);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_PRELOAD_H_
