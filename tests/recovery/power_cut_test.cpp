// Power cuts at random moments of a run on in-memory files, as the most careful storage engines
// test: every write, sync, folder sync, rename and removal counts, the power goes after a random
// one of them, and the disk keeps of each file any prefix no shorter than what a sync put there,
// at times with NUL bytes after it, and of each name, rename and removal that no folder sync
// made sure of, either state. Recovery and the resumed run on what is left must give the records
// of one uninterrupted run, or recovery must refuse and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "base/options.h"
#include "run/program.h"
#include "support/memory_files.h"
#include "support/random_notation.h"
#include "support/scripted_console.h"

namespace udcsplit {
namespace {

using testing::FixedClock;
using testing::MemoryFileSystem;
using testing::ScriptedConsole;
using Files = std::map<std::string, std::string>;

constexpr int kTrials = 240;

// Lines enough for several notes of the journal: the log is handed over a megabyte at a time,
// and the test's clock lets a note come at every hand-over.
std::string Input() {
  std::mt19937 random(19);
  std::string input;
  for (int k = 1; k <= 9000; ++k) {
    input += std::to_string(1000000 + k) + " " + testing::RandomNotation(random) + "\r\n";
  }
  return input;
}

Options BatchRun(int jobs) {
  Options options;
  options.batch = true;
  options.jobs = jobs;
  options.table = "TABLE.CSV";
  return options;
}

int RunOn(MemoryFileSystem& fs, const Options& options) {
  ScriptedConsole console;
  FixedClock clock;
  return RunProgram(console, clock, fs, options);
}

struct Whole {
  Files files;
  int64_t events = 0;  // of the run, up to its clean end
};

const Whole& WholeRun(int jobs) {
  static std::map<int, Whole> runs;
  auto [at, made] = runs.try_emplace(jobs);
  if (made) {
    MemoryFileSystem fs;
    fs.files["INPUT.TXT"] = Input();
    fs.AllOnDisk();
    EXPECT_EQ(RunOn(fs, BatchRun(jobs)), 0);
    at->second.files = fs.files;
    at->second.events = fs.events();
  }
  return at->second;
}

TEST(PowerCut, AnyCutRecoveredAndResumedGivesTheRecordsOfOneRunOrARefusalThatChangesNothing) {
  std::mt19937 random(20261221);
  int resumed = 0;
  int refused = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const int jobs = trial % 3 == 0 ? 4 : 1;
    const Whole& whole = WholeRun(jobs);
    // The cut comes before the run's end: a clean end owes the disk nothing, and what it leaves
    // is as safe as any program's output until the system writes it out.
    const int64_t cutAfter = std::uniform_int_distribution<int64_t>(0, whole.events - 2)(random);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ", " << jobs
                                      << " threads, the power cut after event " << cutAfter);
    MemoryFileSystem run;
    run.files["INPUT.TXT"] = Input();
    run.AllOnDisk();
    run.powerCutAfter = cutAfter;
    RunOn(run, BatchRun(jobs));
    // On several threads a run's events differ in number: one that ended before the cut owes the
    // disk nothing.
    if (run.events() <= cutAfter) continue;

    // The same file system, its names and identities, holding what the cut left.
    MemoryFileSystem left = run;
    left.files = run.PowerCut(random);
    left.powerCutAfter = -1;
    left.AllOnDisk();
    const Files before = left.files;
    ScriptedConsole console;
    FixedClock clock;
    int status = 0;
    if (left.files.count("NAPLO.TXT.journal") != 0) {
      status = RunResume(console, clock, left, "NAPLO.TXT");
    } else {
      // No journal reached the disk, so nothing of the run did: recovery names the line after
      // the log's last line block, and a run from there makes the rest.
      ASSERT_EQ(RunRecovery(console, left, RecoveryNames{}), 0);
      const std::string shown = console.transcript();
      const size_t last = shown.rfind('\n', shown.size() - 2);
      Options options = BatchRun(jobs);
      options.startLine = std::stoll(shown.substr(last + 1));
      status = RunOn(left, options);
    }
    if (status != 0) {
      // Recovery could not be sure of the files' end: it said so and changed nothing.
      ++refused;
      std::printf("refused: %s", console.transcript().c_str());
      EXPECT_EQ(status, 1) << console.transcript();
      EXPECT_EQ(left.files, before) << console.transcript();
      continue;
    }
    ++resumed;
    for (const char* name : {"OK.TXT", "PROBLEMS.TXT", "TABLE.CSV"}) {
      EXPECT_TRUE(left.files[name] == whole.files.at(name))
          << name << " differs: " << left.files[name].size() << " bytes against "
          << whole.files.at(name).size() << "\n"
          << console.transcript();
    }
    EXPECT_EQ(left.files.count("NAPLO.TXT.journal"), 0u);
  }
  // The trials reach both ends of the guarantee.
  EXPECT_GT(resumed, kTrials / 2);
  std::printf("power cuts: %d resumed to the records of one run, %d refused\n", resumed, refused);
}

}  // namespace
}  // namespace udcsplit
