// What a power cut at the end of a traced run leaves on the disk, decided from the trace alone
// (support/power_cut_trace.h): the crash model of the tests that cut the power of the built
// binary. The files as they stood before the traced run count as on the disk. Then:
//
// Bytes. A file is on the disk up to its synced size: its size at its last fsync or fdatasync,
// or at a sync or syncfs; until then its size when the run first opened it (a file that existed
// before the run), or 0 (a file the run created). A truncation lowers the synced size to the new
// size. Of the S bytes the file held at the kill, the power cut keeps the first K, synced size
// <= K <= S, followed by Z NUL bytes, K + Z <= S: a file system that wrote the new size but not
// the data. K is the synced size with chance 1/4, S with chance 1/4, otherwise uniform between
// them; Z is 0 with chance 1/2, otherwise uniform in [0, S - K]. sync_file_range syncs nothing.
//
// Truncations. A truncation that shrank a file and that no sync of it followed is undone with
// chance 1/2: the file then holds, by the rule above, what it held just before the first such
// truncation since its last sync, with the synced size it had then, and nothing written after.
//
// Directory entries. A change of an entry (a file created, renamed or unlinked) is durable once
// every directory it changes has been synced after it: an fsync or fdatasync of the directory,
// or a sync or syncfs. The fsync of a file does not make its entry durable. Each change that is
// not durable happened or not, independently, with chance 1/2, the changes taken in the order
// they were made; one that no longer applies is not taken (a rename or unlink of an entry that
// is not there, a create over one that is). So a file whose creation never became durable may
// vanish, with everything written to it; a file unlinked may stay, with the bytes it held at
// the unlink; a file renamed may keep its old name instead of the new one, never both or neither.
//
// Not modelled: writes over bytes already synced (the bytes kept are those the process left),
// writes to a file after its unlink, O_SYNC, O_DSYNC and RWF_SYNC writes (taken as not synced),
// hard links, directories made or removed, O_TMPFILE, RENAME_EXCHANGE, writes through mmap,
// files opened by the C library's stdio (its calls go around the shim), and forked processes.
#ifndef UDCSPLIT_TESTS_SUPPORT_POWER_CUT_PLAN_H_
#define UDCSPLIT_TESTS_SUPPORT_POWER_CUT_PLAN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/power_cut_trace.h"

namespace udcsplit::testing {

// What the power cut leaves under one name.
struct PlannedFile {
  std::string name;      // absolute, as in the trace
  bool present = false;  // false: no entry of that name is left
  // When present:
  std::string source;       // the file that holds its bytes now: its name at the kill, or a copy
                            // that the shim kept; "" when the shim could not copy them
  uint64_t sizeAtKill = 0;  // S, the size of `source`
  uint64_t synced = 0;      // the synced size, at most S
  uint64_t kept = 0;        // K
  uint64_t nulBytes = 0;    // Z
  bool truncationUndone = false;
};

// The fate of every name the trace gives a regular file, sorted by name. The same events and
// seed give the same plan. Throws std::runtime_error when the trace changes a file that it never
// saw opened: its size before the run is not known.
std::vector<PlannedFile> PlanPowerCut(const std::vector<TraceEvent>& events, uint64_t seed);

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_POWER_CUT_PLAN_H_
