// The definitions that the program's calls would reach without the shim: the next ones after it
// in the order the dynamic linker searches, the C library's or a sanitizer's placed before it.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NEXT_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NEXT_H_

#include <dlfcn.h>

#include <cstdlib>

namespace udcsplit::power_cut {

// The next definition of `name`, whose type is that of `self` (the shim's own). A process in
// which the C library lacks it cannot go on.
template <typename Function>
Function* Next(Function* self, const char* name) {
  (void)self;
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) std::abort();
  return reinterpret_cast<Function*>(found);
}

}  // namespace udcsplit::power_cut

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NEXT_H_
