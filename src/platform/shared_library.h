// Shared libraries opened while the program runs, for the parts that only some runs need.
#ifndef UDCSPLIT_PLATFORM_SHARED_LIBRARY_H_
#define UDCSPLIT_PLATFORM_SHARED_LIBRARY_H_

#include <string>

namespace udcsplit {

// Opens the shared library `name` (a file name such as "libyaz.so.5", looked for where the
// system looks for libraries) for the rest of the process; nullptr when it cannot, with the
// loader's reason in `problem`.
void* OpenSharedLibrary(const char* name, std::string& problem);

// The address of `symbol` in `library`; nullptr when the library has none, with the loader's
// reason in `problem`.
void* FindSymbol(void* library, const char* symbol, std::string& problem);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_SHARED_LIBRARY_H_
