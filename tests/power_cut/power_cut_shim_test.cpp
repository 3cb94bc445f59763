// The power-cut shim on real processes: the small program write_then_sync, whose every call the
// test knows, and the built udcsplit with its writer thread. The trace names each call with the
// file's size after it, the kill lands right after the N-th event however many threads write,
// and the image made from the files keeps their synced bytes and may lose the rest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/power_cut_image.h"
#include "support/power_cut_run.h"
#include "support/power_cut_trace.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using testing::CountedEvents;
using testing::ImagePowerCut;
using testing::PowerCutEnvironment;
using testing::PowerCutImage;
using testing::ReadFile;
using testing::ReadTrace;
using testing::StreamsResult;
using testing::TempDir;
using testing::TraceEvent;

constexpr int kKilled = 128 + SIGKILL;

// A folder for the traced run and, beside it, one for its trace and the kept copies.
struct TracedRun {
  TempDir dir;
  TempDir traces;
  std::string trace = traces.File("trace");
  std::string root = fs::canonical(dir.path()).string();

  StreamsResult Run(const std::vector<std::string>& steps, int64_t after = 0) const {
    return testing::RunProgramWith(UDCSPLIT_POWER_CUT_PROGRAM, dir.path(), steps, "",
                                   PowerCutEnvironment(trace, after));
  }
  StreamsResult RunUdcsplit(const std::vector<std::string>& arguments, int64_t after = 0) const {
    return testing::RunUdcsplitWith(dir.path(), arguments, "", PowerCutEnvironment(trace, after));
  }
  // A name of the trace as the test wrote it: inside the folder, or beside the trace.
  std::string Short(const std::string& name) const {
    if (name == root) return ".";
    if (name.rfind(root + "/", 0) == 0) return name.substr(root.size() + 1);
    const std::string beside = fs::canonical(traces.path()).string() + "/";
    if (name.rfind(beside, 0) == 0) return name.substr(beside.size());
    return name;
  }
  // The trace without devices and inodes, one event a line.
  std::string Dump() const {
    std::string dump;
    for (const TraceEvent& event : ReadTrace(trace)) {
      dump += event.kind + " " + (event.size < 0 ? "-" : std::to_string(event.size)) + " " +
              Short(event.name) + (event.second.empty() ? "" : " " + Short(event.second)) + "\n";
    }
    return dump;
  }
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
  }
  return words;
}

uint64_t SizeOnDisk(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// Every call the shim traces, with the size after it, the file named right through a second
// descriptor and after a rename; the bytes that a truncation and an unlink take away are copied
// first.
TEST(PowerCutShim, TracesEveryCallWithTheSizeAfterIt) {
  TracedRun run;
  const StreamsResult result = run.Run(Words(
      "create a write a hello dup a b writev b world fdatasync a pwrite a 2 XY fallocate a 4096 "
      "ftruncate a 3 sync_file_range a rename a c write a ! syncdir create d write d 1234 close d "
      "open d fsync d unlink d syncfs"));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(run.Dump(),
            "create 0 a\n"
            "write 5 a\n"
            "writev 10 a\n"
            "fdatasync 10 a\n"
            "pwrite 10 a\n"
            "fallocate 10 a\n"
            "kept 10 a trace.kept.1\n"
            "ftruncate 3 a\n"
            "sync_file_range 3 a\n"
            "rename 3 a c\n"
            "write 11 c\n"  // at the offset the writes had reached, past the truncation
            "fsync-dir - .\n"
            "create 0 d\n"
            "write 4 d\n"
            "open 4 d\n"
            "fsync 4 d\n"
            "kept 4 d trace.kept.2\n"
            "unlink 4 d\n"
            "syncfs - .\n");
  EXPECT_EQ(ReadFile(run.traces.File("trace.kept.1")), "heXYoworld");
  EXPECT_EQ(ReadFile(run.traces.File("trace.kept.2")), "1234");
}

// Four threads write four files at once (4 creates, 4 x 50 writes, 4 x 5 fdatasyncs: 224
// events). Killed after the N-th event, the trace holds exactly N, then the kill, and no file
// changed after it: each holds what its last event says.
TEST(PowerCutShim, TheKillLandsRightAfterTheNthEventOfAnyThread) {
  constexpr int64_t kEvents = 224;
  for (const int64_t after : {int64_t{1}, int64_t{2}, int64_t{111}, kEvents - 1, kEvents}) {
    SCOPED_TRACE(after);
    TracedRun run;
    const StreamsResult result = run.Run({"threads", "4", "50"}, after);
    EXPECT_EQ(result.status, kKilled) << result.err;
    const std::vector<TraceEvent> events = ReadTrace(run.trace);
    EXPECT_EQ(CountedEvents(events), after);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "kill");
    std::map<std::string, int64_t> lastSize;
    for (const TraceEvent& event : events) {
      if (event.Counted()) lastSize[event.name] = event.size;
    }
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(run.dir.path())) {
      onDisk.insert(fs::canonical(entry.path()).string());
    }
    for (const auto& [name, size] : lastSize) {
      EXPECT_EQ(SizeOnDisk(name), static_cast<uint64_t>(size)) << name;
      onDisk.erase(name);
    }
    EXPECT_TRUE(onDisk.empty()) << "a file created after the kill: " << *onDisk.begin();
  }
  TracedRun whole;
  EXPECT_EQ(whole.Run({"threads", "4", "50"}, kEvents + 1).status, 0);
  EXPECT_EQ(CountedEvents(ReadTrace(whole.trace)), kEvents);
}

// "a" is in its directory and synced at 1000 of its 1500 bytes; "b" is synced whole at 300 but
// its directory was not synced after it was created. Over many seeds the image keeps at least
// the synced bytes, as written, then maybe NUL bytes; "a" reaches every length it may have, and
// "b" is sometimes there and sometimes not.
TEST(PowerCutImage, KeepsTheSyncedBytesAndMayLoseTheRest) {
  TracedRun run;
  const std::string first(1000, 'a');
  const std::string more(500, 'b');
  const StreamsResult result =
      run.Run({"create", "a", "write", "a", first, "fdatasync", "a", "write", "a", more, "syncdir",
               "create", "b", "write", "b", std::string(300, 'c'), "fsync", "b"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<TraceEvent> events = ReadTrace(run.trace);
  const std::string written = first + more;
  std::set<std::string> reached;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    const PowerCutImage image = ImagePowerCut(events, run.dir.path(), seed);
    ASSERT_EQ(image.files.size(), 2u);
    const testing::ImageFile& a = image.files[0];
    SCOPED_TRACE(image.Describe());
    ASSERT_EQ(a.name, "a");
    ASSERT_TRUE(a.plan.present);
    ASSERT_GE(a.plan.kept, 1000u);
    EXPECT_EQ(a.bytes, written.substr(0, a.plan.kept) + std::string(a.plan.nulBytes, '\0'));
    if (a.plan.kept == 1000) reached.insert("a synced only");
    if (a.plan.kept == 1500) reached.insert("a whole");
    if (a.plan.nulBytes > 0) reached.insert("a NUL bytes");
    const testing::ImageFile& b = image.files[1];
    ASSERT_EQ(b.name, "b");
    reached.insert(b.plan.present ? "b there" : "b vanished");
    EXPECT_EQ(b.bytes, b.plan.present ? std::string(300, 'c') : "");
  }
  EXPECT_EQ(reached, (std::set<std::string>{"a NUL bytes", "a synced only", "a whole", "b there",
                                            "b vanished"}));
  const PowerCutImage image = testing::CutThePower(run.dir.path(), run.trace, 7);
  for (const testing::ImageFile& file : image.files) {
    EXPECT_EQ(fs::exists(run.dir.File(file.name)), file.plan.present) << file.name;
    EXPECT_EQ(ReadFile(run.dir.File(file.name)), file.bytes) << file.name;
  }
}

// The built binary runs under the shim, its writer thread's writev and fallocate traced. It
// syncs nothing yet: every file it creates may vanish, and none keeps a synced byte.
// The built binary under the shim: its writer thread's writev and fallocate are traced, and the
// order in which it makes its start durable shows: the three files synced before the journal's
// first note is written, the journal synced, given its name and its folder synced, before a
// record is written; the journal is removed at the clean end.
TEST(PowerCutShim, TracesTheBuiltBinary) {
  TracedRun run;
  testing::WriteFile(run.dir.File("INPUT.TXT"), testing::ManyLines(3000));
  const StreamsResult result = run.RunUdcsplit({"--jobs=4", "INPUT.TXT"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<TraceEvent> events = ReadTrace(run.trace);
  std::map<std::string, std::set<std::string>> kinds;
  std::map<std::string, int64_t> lastSize;
  std::vector<std::string> order;  // the kinds and names of the events up to the first record
  for (const TraceEvent& event : events) {
    const std::string name = run.Short(event.name);
    kinds[name].insert(event.kind);
    if (event.size >= 0) lastSize[name] = event.size;
    if (kinds["OK.TXT"].count("writev") == 0) order.push_back(event.kind + " " + name);
  }
  for (const char* output : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(kinds[output],
              (std::set<std::string>{"create", "fallocate", "fdatasync", "writev", "ftruncate"}));
    EXPECT_EQ(static_cast<uint64_t>(lastSize[output]), SizeOnDisk(run.dir.File(output)));
  }
  const auto at = [&](const std::string& event) {
    return std::find(order.begin(), order.end(), event) - order.begin();
  };
  const auto journalWritten = at("writev NAPLO.TXT.journal.new");
  ASSERT_LT(journalWritten, static_cast<std::ptrdiff_t>(order.size())) << run.Dump();
  for (const char* output : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    EXPECT_LT(at(std::string("fdatasync ") + output), journalWritten) << output;
  }
  EXPECT_LT(journalWritten, at("fdatasync NAPLO.TXT.journal.new"));
  EXPECT_LT(at("fdatasync NAPLO.TXT.journal.new"), at("rename NAPLO.TXT.journal.new"));
  EXPECT_LT(at("rename NAPLO.TXT.journal.new"), at("fsync-dir ."));
  EXPECT_LT(at("fsync-dir ."), static_cast<std::ptrdiff_t>(order.size())) << run.Dump();
  EXPECT_EQ(kinds["NAPLO.TXT.journal"].count("unlink"), 1u);
  EXPECT_FALSE(fs::exists(run.dir.File("NAPLO.TXT.journal")));

  // Killed half way: whatever the power cut leaves, the journal is there with its first note.
  TracedRun killed;
  testing::WriteFile(killed.dir.File("INPUT.TXT"), testing::ManyLines(3000));
  EXPECT_EQ(killed.RunUdcsplit({"INPUT.TXT"}, CountedEvents(events) / 2).status, kKilled);
  const std::vector<TraceEvent> cut = ReadTrace(killed.trace);
  std::set<std::string> vanished;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const PowerCutImage image = ImagePowerCut(cut, killed.dir.path(), seed);
    for (const testing::ImageFile& file : image.files) {
      if (!file.plan.present) vanished.insert(file.name);
      if (file.name == "NAPLO.TXT.journal") {
        EXPECT_GT(file.plan.synced, 0u);
      }
    }
  }
  EXPECT_EQ(vanished.count("NAPLO.TXT.journal"), 0u) << killed.Dump();
  EXPECT_EQ(vanished.count("OK.TXT"), 0u) << killed.Dump();
}

// Each folder where the run created a file is synced, told by the system's own rule of names:
// on Linux "a/b\OK.TXT" is the file "b\OK.TXT" in "a", not a file in "a/b" beside the journal.
TEST(PowerCutShim, SyncsTheFolderOfEveryFileTheRunCreated) {
  TracedRun run;
  fs::create_directories(run.dir.File("a/b"));
  testing::WriteFile(run.dir.File("INPUT.TXT"), testing::ManyLines(10));
  const StreamsResult result = run.RunUdcsplit(
      {"-o", "a/b\\OK.TXT", "--problems=a/b/PROBLEMS.TXT", "--log=a/b/NAPLO.TXT", "INPUT.TXT"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_TRUE(fs::exists(run.dir.File("a/b\\OK.TXT")));
  std::set<std::string> synced;
  for (const TraceEvent& event : ReadTrace(run.trace)) {
    if (event.kind == "fsync-dir") synced.insert(run.Short(event.name));
  }
  EXPECT_EQ(synced, (std::set<std::string>{"a", "a/b"})) << run.Dump();
}

}  // namespace
}  // namespace udcsplit
