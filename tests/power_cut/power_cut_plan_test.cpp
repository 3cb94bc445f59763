// The crash model on traces written by hand: over many seeds, the states a power cut leaves are
// exactly those the model allows, each of them reached, and the bytes kept never fewer than
// those synced.
#include "support/power_cut_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace udcsplit {
namespace {

using testing::PlannedFile;
using testing::PlanPowerCut;
using testing::TraceEvent;

// Each expected state must turn up within this many seeds, so a much lower count could fail a
// correct plan by missing a rare one.
constexpr uint64_t kSeeds = 400;

// The constant 1 is the same in every event, so files differ by inode alone. A size of -1 stands
// in events that have none, such as the sync of a folder.
TraceEvent E(const std::string& kind, uint64_t inode, int64_t size, const std::string& name,
             const std::string& second = "") {
  return {kind, 1, inode, size, name, second};
}

// One seed's plan in a line: each name with "absent", or its source and synced size.
std::string Outcome(const std::vector<PlannedFile>& plan) {
  // The kept length and the NUL bytes are left out because they vary with the seed; with them the
  // set of outcomes could not be listed. The source tells whose bytes a name holds: "/d/a:
  // /t.kept.1 40" is the old content, from the copy made before the unlink.
  std::string line;
  for (const PlannedFile& file : plan) {
    if (!line.empty()) line += " | ";
    line += file.name + ": ";
    line += file.present ? file.source + " " + std::to_string(file.synced) : "absent";
  }
  return line;
}

struct PlanCase {
  const char* what;
  std::vector<TraceEvent> events;
  std::set<std::string> outcomes;  // every one reached over the seeds, and no other
};

// A "kept" event comes before the call that takes bytes away and names their copy, which is the
// source if that call is undone. In the first case the file is synced at 10 bytes and grows to 25,
// but its folder is never synced: the name may be absent, or present with 10 bytes sure. In a
// rename the two names change together, so both present or both absent is no allowed outcome. In
// the last case the 10 synced bytes of the old inode 1 must not count for the new file, which has
// 0.
const PlanCase kCases[] = {
    {"a new file synced, its directory not",
     {E("create", 1, 0, "/d/a"), E("write", 1, 10, "/d/a"), E("fdatasync", 1, 10, "/d/a"),
      E("write", 1, 25, "/d/a")},
     {"/d/a: absent", "/d/a: /d/a 10"}},
    {"a new file whose directory was synced, never the file",
     {E("create", 1, 0, "/d/a"), E("fsync-dir", 9, -1, "/d"), E("write", 1, 25, "/d/a")},
     {"/d/a: /d/a 0"}},
    {"the fsync of another directory",
     {E("create", 1, 0, "/d/a"), E("fsync-dir", 8, -1, "/e"), E("write", 1, 25, "/d/a")},
     {"/d/a: absent", "/d/a: /d/a 0"}},
    {"a file from before the run, written to",
     {E("open", 1, 100, "/d/a"), E("write", 1, 150, "/d/a")},
     {"/d/a: /d/a 100"}},
    {"sync_file_range syncs nothing",
     {E("create", 1, 0, "/d/a"), E("fsync-dir", 9, -1, "/d"), E("write", 1, 10, "/d/a"),
      E("sync_file_range", 1, 10, "/d/a")},
     {"/d/a: /d/a 0"}},
    {"sync makes everything durable",
     {E("create", 1, 0, "/d/a"), E("write", 1, 30, "/d/a"), E("create", 2, 0, "/d/b"),
      E("write", 2, 12, "/d/b"), E("sync", 0, -1, "-")},
     {"/d/a: /d/a 30 | /d/b: /d/b 12"}},
    {"an unlink, its directory not synced",
     {E("open", 1, 40, "/d/a"), E("kept", 1, 40, "/d/a", "/t.kept.1"), E("unlink", 1, 40, "/d/a")},
     {"/d/a: absent", "/d/a: /t.kept.1 40"}},
    {"an unlink, its directory synced",
     {E("open", 1, 40, "/d/a"), E("kept", 1, 40, "/d/a", "/t.kept.1"), E("unlink", 1, 40, "/d/a"),
      E("fsync-dir", 9, -1, "/d")},
     {"/d/a: absent"}},
    {"a file created and unlinked, neither durable",
     {E("create", 1, 0, "/d/j"), E("write", 1, 38, "/d/j"), E("kept", 1, 38, "/d/j", "/t.kept.1"),
      E("unlink", 1, 38, "/d/j")},
     {"/d/j: absent", "/d/j: /t.kept.1 0"}},
    {"a rename, its directory not synced",
     {E("create", 1, 0, "/d/a"), E("write", 1, 10, "/d/a"), E("fsync", 1, 10, "/d/a"),
      E("fsync-dir", 9, -1, "/d"), E("rename", 1, 10, "/d/a", "/d/b")},
     {"/d/a: /d/b 10 | /d/b: absent", "/d/a: absent | /d/b: /d/b 10"}},
    {"a rename over a file from before the run",
     {E("open", 2, 7, "/d/b"), E("create", 1, 0, "/d/a"), E("write", 1, 3, "/d/a"),
      E("fsync", 1, 3, "/d/a"), E("fsync-dir", 9, -1, "/d"), E("kept", 2, 7, "/d/b", "/t.kept.1"),
      E("rename", 1, 3, "/d/a", "/d/b")},
     {"/d/a: /d/b 3 | /d/b: /t.kept.1 7", "/d/a: absent | /d/b: /d/b 3"}},
    {"a rename between folders, only the new one synced",
     {E("open", 1, 5, "/d/a"), E("rename", 1, 5, "/d/a", "/e/a"), E("fsync-dir", 8, -1, "/e")},
     {"/d/a: /e/a 5 | /e/a: absent", "/d/a: absent | /e/a: /e/a 5"}},
    {"a shrinking truncation, the file not synced after it",
     {E("open", 1, 50, "/d/a"), E("kept", 1, 50, "/d/a", "/t.kept.1"), E("ftruncate", 1, 0, "/d/a"),
      E("write", 1, 20, "/d/a")},
     {"/d/a: /d/a 0", "/d/a: /t.kept.1 50"}},
    {"a shrinking truncation, the file synced after it",
     {E("open", 1, 50, "/d/a"), E("kept", 1, 50, "/d/a", "/t.kept.1"), E("ftruncate", 1, 0, "/d/a"),
      E("write", 1, 20, "/d/a"), E("fdatasync", 1, 20, "/d/a")},
     {"/d/a: /d/a 20"}},
    {"a truncation to the size the file has",
     {E("create", 1, 0, "/d/a"), E("fsync-dir", 9, -1, "/d"), E("write", 1, 20, "/d/a"),
      E("fsync", 1, 20, "/d/a"), E("ftruncate", 1, 20, "/d/a")},
     {"/d/a: /d/a 20"}},
    {"an inode number used again after an unlink",
     {E("create", 1, 0, "/d/a"), E("write", 1, 10, "/d/a"), E("fsync", 1, 10, "/d/a"),
      E("kept", 1, 10, "/d/a", "/t.kept.1"), E("unlink", 1, 10, "/d/a"), E("create", 1, 0, "/d/b"),
      E("fsync-dir", 9, -1, "/d"), E("write", 1, 4, "/d/b")},
     {"/d/a: absent | /d/b: /d/b 0"}},
};

// Each case is checked twice over: the set of states must match exactly, and where a file has
// unsynced bytes its length must reach both limits and the NUL tail. A broken bound stops the test
// at once, while a wrong set lets the other cases go on.
TEST(PowerCutPlan, LeavesExactlyTheStatesTheModelAllows) {
  for (const PlanCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> seen;
    std::map<std::string, std::set<std::string>> edges;  // per name: "synced", "all", "NUL"
    for (uint64_t seed = 0; seed < kSeeds; ++seed) {
      const std::vector<PlannedFile> plan = PlanPowerCut(c.events, seed);
      seen.insert(Outcome(plan));
      for (const PlannedFile& file : plan) {
        if (!file.present) continue;
        ASSERT_LE(file.synced, file.kept) << file.name << " seed " << seed;
        ASSERT_LE(file.kept + file.nulBytes, file.sizeAtKill) << file.name << " seed " << seed;
        // With the bounds above, equal sizes leave one possible length and no room for NUL bytes,
        // so there are no edges to reach.
        if (file.synced == file.sizeAtKill) continue;
        // One plan may reach two edges. With 10 bytes synced of 25, keeping 10 and adding 5 NUL
        // bytes counts as "synced" and "NUL"; keeping all 25 counts as "all" alone.
        if (file.kept == file.synced) edges[file.name].insert("synced");
        if (file.kept == file.sizeAtKill) edges[file.name].insert("all");
        if (file.nulBytes > 0) edges[file.name].insert("NUL");
      }
    }
    // Equality works both ways: a state outside the model fails, and so does an allowed state that
    // no seed produced.
    EXPECT_EQ(seen, c.outcomes);
    // Only names that had unsynced bytes under some seed have an entry, so a fully synced file is
    // not asked for edges. The edges are gathered by name, whatever source the bytes came from.
    for (const auto& [name, reached] : edges) {
      EXPECT_EQ(reached, (std::set<std::string>{"NUL", "all", "synced"})) << name;
    }
  }
}

TEST(PowerCutPlan, TheSameSeedGivesTheSamePlan) {
  // This case leaves both a name and a length to chance, so a choice that did not come from the
  // seed could show in either.
  const std::vector<TraceEvent>& events = kCases[0].events;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const std::vector<PlannedFile> first = PlanPowerCut(events, seed);
    const std::vector<PlannedFile> second = PlanPowerCut(events, seed);
    // The loop indexes both plans by the size of the first, so a difference in size must end the
    // test here.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].present, second[i].present);
      EXPECT_EQ(first[i].kept, second[i].kept);
      EXPECT_EQ(first[i].nulBytes, second[i].nulBytes);
    }
  }
}

// A file written to that the trace never saw opened held bytes before the run that the model
// cannot know, and an event it does not know may change anything: the plan refuses to guess.
TEST(PowerCutPlan, RefusesATraceItCannotModel) {
  // The size at "open" or "create" is where the synced length starts: 100 in the case of a file
  // from before the run. Here neither event came first.
  EXPECT_THROW(PlanPowerCut({E("write", 1, 10, "/d/a")}, 0), std::runtime_error);
  // One letter more than "create": an unknown kind must throw, since skipping it would give a plan
  // for a different trace.
  EXPECT_THROW(PlanPowerCut({E("created", 1, 0, "/d/a")}, 0), std::runtime_error);
}

}  // namespace
}  // namespace udcsplit
