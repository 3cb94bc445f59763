// Crash safety of the built binary: the locks that keep a second run off the files, and a run
// killed at any moment, recovered and resumed, against one uninterrupted run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/binary_runner.h"
#include "support/marc_run.h"
#include "support/power_cut_image.h"
#include "support/power_cut_run.h"
#include "support/power_cut_trace.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using udcsplit::testing::Answers;
using udcsplit::testing::CountedEvents;
using udcsplit::testing::FileExists;
using udcsplit::testing::ManyLines;
using udcsplit::testing::PowerCutEnvironment;
using udcsplit::testing::ReadFile;
using udcsplit::testing::ReadTrace;
using udcsplit::testing::RecoverIn;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::SharedMarcFile;
using udcsplit::testing::TempDir;
using udcsplit::testing::UdcsplitProcess;
using udcsplit::testing::WriteFile;

constexpr int kLines = 150000;

const std::string& Input() {
  static const std::string input = ManyLines(kLines);
  return input;
}

// The files of one uninterrupted run over Input().
struct WholeRun {
  std::string ok;
  std::string problems;
};

const WholeRun& Whole() {
  static const WholeRun whole = [] {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), Input());
    EXPECT_EQ(RunUdcsplit(dir.path(), "").status, 0);
    return WholeRun{ReadFile(dir.File("OK.TXT")), ReadFile(dir.File("PROBLEMS.TXT"))};
  }();
  return whole;
}

uint64_t SizeOf(const std::string& path) {
  std::error_code error;
  const uint64_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// Waits, polling, until `reached` holds (or 60 seconds pass).
void WaitUntil(const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!reached() && std::chrono::steady_clock::now() < deadline) {
  }
}

// Right after the `count`-th time the file was seen to grow: during or just after one of its
// hand-overs (a write of a buffer is seen to grow the file a page at a time). A poller that the
// system seldom lets run sees fewer growths than there are, so the moment also comes once the
// file holds `enough` bytes, before the run ends.
std::function<bool()> AfterHandOvers(const std::string& path, int count, uint64_t enough) {
  auto seen = std::make_shared<std::pair<uint64_t, int>>(0, 0);
  return [path, count, enough, seen] {
    const uint64_t size = SizeOf(path);
    if (size != seen->first) {
      seen->first = size;
      ++seen->second;
    }
    return seen->second >= count || size >= enough;
  };
}

struct KillCase {
  std::string what;
  std::function<std::function<bool()>(const TempDir&)> moment;
  bool powerCut = false;  // the file ends as a power cut may leave them: NUL bytes, part lines
};

std::vector<KillCase> KillCases() {
  std::vector<KillCase> cases;
  cases.push_back({"as soon as the journal is there", [](const TempDir& dir) {
                     return [path = dir.File("NAPLO.TXT.journal")] { return FileExists(path); };
                   }});
  for (const uint64_t megabytes : {1, 2, 5, 10, 20, 35, 50, 65}) {
    cases.push_back(
        {"log at " + std::to_string(megabytes) + " MB", [megabytes](const TempDir& dir) {
           return [path = dir.File("NAPLO.TXT"), megabytes] {
             return SizeOf(path) >= megabytes << 20;
           };
         }});
  }
  for (const int count : {1, 3, 7, 12, 16}) {
    cases.push_back(
        {"as the processed items grow, time " + std::to_string(count), [count](const TempDir& dir) {
           return AfterHandOvers(dir.File("OK.TXT"), count, Whole().ok.size() * count / 17);
         }});
  }
  for (const int count : {1, 2, 3}) {
    cases.push_back(
        {"as the problem items grow, time " + std::to_string(count), [count](const TempDir& dir) {
           return AfterHandOvers(dir.File("PROBLEMS.TXT"), count,
                                 Whole().problems.size() * count / 4);
         }});
  }
  // Random moments: a random part of the way through the log, then a random pause.
  std::mt19937 random(12);
  for (int i = 0; i < 5; ++i) {
    const uint64_t bytes = std::uniform_int_distribution<uint64_t>(1 << 20, 60 << 20)(random);
    const auto pause =
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
    cases.push_back({"a random moment: " + std::to_string(pause.count()) +
                         " us after the log reached " + std::to_string(bytes) + " bytes",
                     [bytes, pause](const TempDir& dir) {
                       return [path = dir.File("NAPLO.TXT"), bytes, pause] {
                         if (SizeOf(path) < bytes) return false;
                         std::this_thread::sleep_for(pause);
                         return true;
                       };
                     }});
  }
  for (const size_t i : {2, 6, 10, 15}) {
    KillCase powerCut = cases[i];
    powerCut.what += ", then a power cut";
    powerCut.powerCut = true;
    cases.push_back(powerCut);
  }
  return cases;
}

void AppendTo(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
}

std::string TailOf(const std::string& path, size_t count) {
  std::ifstream in(path, std::ios::binary);
  const uint64_t size = SizeOf(path);
  in.seekg(static_cast<std::streamoff>(size > count ? size - count : 0));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a power cut can leave: the end of a file never written (NUL bytes), a part line, or a
// file shorter than what the program handed over.
void CutThePower(const TempDir& dir) {
  AppendTo(dir.File("OK.TXT"), "00012345 %62" + std::string(3000, '\0'));
  const uint64_t problems = SizeOf(dir.File("PROBLEMS.TXT"));
  if (problems > 100) {
    fs::resize_file(dir.File("PROBLEMS.TXT"), problems - 100);
    AppendTo(dir.File("PROBLEMS.TXT"), std::string(100, '\0'));
  }
  AppendTo(dir.File("NAPLO.TXT"), std::string(5000, '\0'));
}

// SIGKILL at many moments of a large run (early, in the middle, while or right after each record
// file grows, at random moments), each followed by recovery and a run resumed at the line it
// shows: the record files are byte for byte those of one uninterrupted run. A kill in the middle
// of a write can leave a part line, which recovery cuts like the rest.
TEST(Crash, KilledAtAnyMomentRecoveredAndResumedGivesTheRecordsOfOneRun) {
  const WholeRun& whole = Whole();
  const std::vector<KillCase> cases = KillCases();
  ASSERT_GE(cases.size(), 20u);
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), Input());
    {
      UdcsplitProcess run(dir.path(), "");
      run.CloseInput();
      const std::function<bool()> reached = c.moment(dir);
      WaitUntil(reached);
      run.Signal(SIGKILL);
      EXPECT_EQ(run.Wait().status, 128 + SIGKILL) << "the run ended before the moment";
    }
    if (c.powerCut) CutThePower(dir);
    const std::string next = RecoverIn(dir.path());
    ASSERT_FALSE(next.empty());
    const auto resumed = RunUdcsplit(dir.path(), Answers({"", "", "", "", "", next}));
    EXPECT_EQ(resumed.status, 0) << resumed.console;
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == whole.ok) << "resumed at " << next;
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == whole.problems) << "resumed at " << next;
    EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal")));
    EXPECT_EQ(TailOf(dir.File("NAPLO.TXT"), 29), "Nincs tobb beolvasando sor.\r\n");
  }
}

// SIGTERM while the lines of a MARC record with several UDC fields are analysed on several
// cores (whose batches end inside records), beside the records written back and the table: the
// journal's last note is the end of a whole record, as the table's rows of a record wait for what
// became of its fields. Resumed (the records written back moved away first, as a resumed run will
// not write them anew), the table is the one an uninterrupted run writes: before, the rows of the
// record's earlier fields were lost.
TEST(Crash, ASignalInsideAMultiFieldRecordResumesWithTheWholeTable) {
  std::string records;
  for (const char* id : {"cnb000974260", "cnb001657758", "cnb002341867", "cnb002536669",
                         "cnb002981333", "cnb003238343", "cnb003059138"}) {
    records += SharedMarcFile(std::string("marc-convert-wikidata--") + id + ".mrc");
  }
  if (records.empty()) GTEST_SKIP() << "the shared MARC records are not there";
  std::string input;
  for (int k = 0; k < 4000; ++k) input += records;
  const std::vector<std::string> run = {"--jobs=4", "--table=t.csv", "--marc-out=m.mrc", "in.mrc"};
  TempDir whole;
  WriteFile(whole.File("in.mrc"), input);
  ASSERT_EQ(RunUdcsplitWith(whole.path(), run).status, 0);
  const std::string table = ReadFile(whole.File("t.csv"));
  int signalled = 0;
  for (size_t eighth = 1; eighth <= 6; ++eighth) {
    const size_t at = table.size() * eighth / 8;
    SCOPED_TRACE(::testing::Message() << "SIGTERM once the table holds " << at << " bytes");
    TempDir dir;
    WriteFile(dir.File("in.mrc"), input);
    {
      testing::RunOptions options;
      options.arguments = run;
      UdcsplitProcess process(dir.path(), "", options);
      process.CloseInput();
      WaitUntil([&] { return SizeOf(dir.File("t.csv")) >= at; });
      process.Signal(SIGTERM);
      if (process.Wait().status == 0) continue;  // the run ended first
    }
    ++signalled;
    fs::remove(dir.File("m.mrc"));
    const auto resumed = RunUdcsplitWith(dir.path(), {"--resume"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_TRUE(ReadFile(dir.File("t.csv")) == table);
  }
  EXPECT_GT(signalled, 0) << "every run ended before its signal";
}

// A second run started on the same files while the first writes them stops at Start with error
// 70; the first run's files are what it writes alone.
TEST(Locks, ASecondRunAtOnceStopsAtStartWithError70) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), Input());
  UdcsplitProcess first(dir.path(), "");
  first.CloseInput();
  WaitUntil([&] { return FileExists(dir.File("NAPLO.TXT.journal")); });
  const auto second = RunUdcsplit(dir.path(), "");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.console.find("Hiba! Szama: 70 \nHelye: Start\n"
                                "A legutoljara beolvasott sor szama:  0 \n"),
            std::string::npos)
      << second.console;
  EXPECT_EQ(first.Wait().status, 0);
  EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == Whole().ok);
  EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == Whole().problems);
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_EQ(log.find("   \r\n", 5), log.find("   \r\nSor szama:  1 \r\n")) << "one run header";
}

// An output that another program holds locked (flock) stops the run at Start with error 70: it
// opens nothing more, and the files it would have created are not left behind.
TEST(Locks, AnOutputLockedByAnotherProgramChangesNothing) {
  for (const char* locked : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    SCOPED_TRACE(locked);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
    WriteFile(dir.File(locked), "kept\r\n");
    const int fd = open(dir.File(locked).c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const auto result = RunUdcsplit(dir.path(), "");
    close(fd);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("Hiba! Szama: 70 \nHelye: Start\n"), std::string::npos)
        << result.console;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"INPUT.TXT", locked}));
    EXPECT_EQ(ReadFile(dir.File(locked)), "kept\r\n");
  }
}

// Recovery takes the file names of a run; on files that a run left cleanly it says that nothing
// needs doing, and still shows the line after the last one they hold.
TEST(Recover, OnCleanFilesSaysSoAndShowsTheNextLine) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(40));
  ASSERT_EQ(RunUdcsplit(dir.path(), Answers({"", "", "R.TXT", "P.TXT", "L.TXT"})).status, 0);
  const std::string records = ReadFile(dir.File("R.TXT"));
  const auto result =
      RunUdcsplitWith(dir.path(), {"--recover", "-o", "R.TXT", "--problems=P.TXT", "-l", "L.TXT"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "There is no journal L.TXT.journal: the last run on these files read its input to its "
            "end, line 40. Nothing was changed.\n"
            "Answer this at \"Kovetkezo sor:\" to go on:\n"
            "41\n");
  EXPECT_EQ(ReadFile(dir.File("R.TXT")), records);
  EXPECT_FALSE(FileExists(dir.File("L.TXT.journal")));
}

// The built binary under the power-cut shim, its power cut after a random one of the calls that
// change a file or put it on the disk, on one thread and on four: the disk keeps of each file any
// prefix no shorter than what it synced, at times with NUL bytes after it, and of each entry that
// no folder sync made sure of, either state. Recovery and a resumed run on what is left give the
// records of one uninterrupted run, or recovery refuses and changes nothing.
TEST(PowerCut, TheBuiltBinaryCutAnywhereRecoversToTheRecordsOfOneRunOrRefuses) {
  const std::string input = ManyLines(20000);
  TempDir reference;
  WriteFile(reference.File("INPUT.TXT"), input);
  ASSERT_EQ(RunUdcsplitWith(reference.path(), {"INPUT.TXT"}).status, 0);
  const std::string ok = ReadFile(reference.File("OK.TXT"));
  const std::string problems = ReadFile(reference.File("PROBLEMS.TXT"));
  // The calls of a whole run, on one thread and on four (whose writer gathers more into each).
  std::map<std::string, int64_t> events;
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    TempDir dir, traces;
    WriteFile(dir.File("INPUT.TXT"), input);
    ASSERT_EQ(RunUdcsplitWith(dir.path(), {jobs, "INPUT.TXT"}, "",
                              PowerCutEnvironment(traces.File("trace")))
                  .status,
              0);
    events[jobs] = CountedEvents(ReadTrace(traces.File("trace")));
  }
  std::mt19937_64 random(31337);
  int cut = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::string jobs = trial % 2 == 0 ? "--jobs=1" : "--jobs=4";
    // Before the journal is removed at the clean end, its last event.
    const int64_t after =
        1 + static_cast<int64_t>(random() % static_cast<uint64_t>(events[jobs] - 1));
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " " << jobs << ", cut after " << after
                                      << " of " << events[jobs] << " events");
    TempDir dir, traces;
    WriteFile(dir.File("INPUT.TXT"), input);
    const int status = RunUdcsplitWith(dir.path(), {jobs, "INPUT.TXT"}, "",
                                       PowerCutEnvironment(traces.File("trace"), after))
                           .status;
    if (status == 0) continue;  // on four threads a run may make fewer calls, and end first
    ASSERT_EQ(status, 128 + SIGKILL);
    // A run that reached its clean end before the cut removed its journal, and its finished
    // files owe the disk nothing more than any program's output does.
    const std::vector<testing::TraceEvent> trace = ReadTrace(traces.File("trace"));
    if (std::any_of(trace.begin(), trace.end(), [&](const testing::TraceEvent& event) {
          return event.kind == "unlink" && event.name.ends_with("/NAPLO.TXT.journal");
        })) {
      continue;
    }
    ++cut;
    const testing::PowerCutImage image =
        testing::CutThePower(dir.path(), traces.File("trace"), static_cast<uint64_t>(trial));
    SCOPED_TRACE(image.Describe());
    std::map<std::string, std::string> before;
    for (const char* name : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT", "NAPLO.TXT.journal"}) {
      if (FileExists(dir.File(name))) before[name] = ReadFile(dir.File(name));
    }
    if (!FileExists(dir.File("NAPLO.TXT.journal"))) {
      // No journal reached the disk, so neither did a record: a run from the first line makes
      // them all.
      EXPECT_EQ(RecoverIn(dir.path()), "1");
      ASSERT_EQ(RunUdcsplitWith(dir.path(), {"INPUT.TXT"}).status, 0);
    } else {
      const auto resumed = RunUdcsplitWith(dir.path(), {"--resume"});
      if (resumed.status != 0) {
        EXPECT_EQ(resumed.status, 1) << resumed.err;
        for (const auto& [name, bytes] : before) {
          EXPECT_TRUE(ReadFile(dir.File(name)) == bytes) << name << " changed: " << resumed.err;
        }
        continue;
      }
    }
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == ok);
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == problems);
    EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal")));
  }
  // A run on four threads makes more or fewer calls from one run to the next: some of its cuts
  // come after its end.
  EXPECT_GE(cut, 10) << "too few cuts came before the runs' ends";
}

}  // namespace
}  // namespace udcsplit
