// Copies of bytes that a call is about to take away (an unlink, a rename over a file, a
// truncation), kept beside the trace: the power cut may undo that call, and the harness then
// needs the bytes that the process no longer has on disk.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_KEPT_COPY_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_KEPT_COPY_H_

#include "power_cut/trace.h"

namespace udcsplit::power_cut {

// Copies the regular file `path` relative to `dirfd` to a fresh file beside the trace and notes
// it as a "kept" line with `info` (the file as it stands) and `name` (its traced name).
// REQUIRES: a TraceLock held.
void KeepCopy(int dirfd, const char* path, const struct stat& info, const char* name);

}  // namespace udcsplit::power_cut

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_KEPT_COPY_H_
