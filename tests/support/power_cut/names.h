// The names the trace gives files and directory entries: absolute, as the kernel resolves them,
// so that the harness can tell which of them lie in a test's folder whatever the program's
// working directory, and so that a file keeps its name through dup, dup2, fcntl(F_DUPFD) and
// rename without the shim keeping a table of descriptors. The shim's own file calls go straight
// to the kernel, past its interposers.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NAMES_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NAMES_H_

#include "power_cut/trace.h"

namespace udcsplit::power_cut {

// The name of what `fd` has open (/proc/self/fd). False when the kernel does not tell.
bool NameOfOpen(int fd, char (&name)[kNameRoom]);

// The name of the file `path` relative to `dirfd` names, a symbolic link followed.
bool NameOfPath(int dirfd, const char* path, char (&name)[kNameRoom]);

// The name of the entry `path` relative to `dirfd` (AT_FDCWD or a directory): its directory
// resolved, its last part as it is (a create, rename or unlink changes that entry, not what a
// symbolic link there points to). False when the directory cannot be resolved.
bool NameOfEntry(int dirfd, const char* path, char (&name)[kNameRoom]);

}  // namespace udcsplit::power_cut

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_NAMES_H_
