// The dynamic loader of the C library: dlopen and dlsym, whose failures are read from dlerror.
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace udcsplit {
namespace {

std::string LoaderProblem(const char* fallback) {
  const char* text = dlerror();
  return text == nullptr ? fallback : text;
}

}  // namespace

void* OpenSharedLibrary(const char* name, std::string& problem) {
  // The library stays open to the end of the process: what it set up must outlive every caller.
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) problem = LoaderProblem(name);
  return library;
}

void* FindSymbol(void* library, const char* symbol, std::string& problem) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr) problem = LoaderProblem(symbol);
  return address;
}

}  // namespace udcsplit
