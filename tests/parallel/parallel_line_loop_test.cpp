// A run on several threads against the same run on one: every byte of the files, the console
// and the exit status, over the end-to-end fixtures, the real corpus and random notations; and
// the ways a run ends early (an error in a line, a key, a signal) with several threads.
#include "parallel/parallel_line_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/options.h"
#include "base/run_error.h"
#include "parallel/batch.h"
#include "run/program.h"
#include "support/analysis_harness.h"
#include "support/binary_runner.h"
#include "support/in_memory_run.h"
#include "support/marc_run.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::AnswerLines;
using udcsplit::testing::FileExists;
using udcsplit::testing::InMemoryRun;
using udcsplit::testing::IsoRecord;
using udcsplit::testing::MarcRunResult;
using udcsplit::testing::MarcRunSettings;
using udcsplit::testing::MemoryFileSystem;
using udcsplit::testing::RandomNotation;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunInMemory;
using udcsplit::testing::RunMarc;
using udcsplit::testing::ScriptedConsole;
using udcsplit::testing::SplitLines;

constexpr int kThreads = 4;

void ExpectSameRun(const InMemoryRun& one, const InMemoryRun& several) {
  EXPECT_EQ(one.status, several.status);
  EXPECT_EQ(one.transcript, several.transcript);
  ASSERT_EQ(one.files.size(), several.files.size());
  for (const auto& [name, bytes] : one.files) {
    SCOPED_TRACE(name);
    const auto other = several.files.find(name);
    ASSERT_NE(other, several.files.end());

    // Not EXPECT_EQ on the whole: a difference in megabytes of log is unreadable.
    if (bytes == other->second) continue;
    size_t at = 0;
    while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at]) ++at;
    ADD_FAILURE() << "the files differ from byte " << at << " on (sizes " << bytes.size() << " and "
                  << other->second.size() << "):\n"
                  << bytes.substr(at, 200) << "\n---\n"
                  << other->second.substr(at, 200);
  }
}

// Runs `files` with `answers` on one thread and on several, and expects the same bytes.
InMemoryRun ExpectSameBytes(const MemoryFileSystem& files,
                            const std::deque<std::string>& answers = {}) {
  InMemoryRun one = RunInMemory(files, answers, 1);
  const InMemoryRun several = RunInMemory(files, answers, kThreads);
  ExpectSameRun(one, several);
  return one;
}

TEST(ParallelRun, FixturesGiveTheBytesOfOneThread) {
  int fixtures = 0;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_FIXTURES)) {
    if (!entry.is_directory()) continue;
    SCOPED_TRACE(entry.path().filename());
    MemoryFileSystem files;
    if (fs::exists(entry.path() / "setup")) {
      for (const auto& file : fs::directory_iterator(entry.path() / "setup")) {
        files.files[file.path().filename()] = ReadFile(file.path());
      }
    }
    ExpectSameBytes(files, AnswerLines(ReadFile(entry.path() / "answers")));
    ++fixtures;
  }
  EXPECT_GE(fixtures, 8);
}

TEST(ParallelRun, CorpusGivesTheBytesOfOneThread) {
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  std::string line;
  std::string input;
  int lines = 0;
  while (std::getline(corpus, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    char id[16];
    std::snprintf(id, sizeof id, "%05d ", ++lines);
    input += id + line.substr(tab + 1) + "\r\n";
  }
  ASSERT_GT(lines, 6000);
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = input;
  const InMemoryRun one = ExpectSameBytes(files);
  EXPECT_EQ(one.status, 0);
}

// Random notations behind ids of varying widths. The first 300 lines hold no space, so that
// the id width is decided in the second batch; every later line is long enough for the width.
std::string RandomInput(std::mt19937& random, int lines) {
  std::uniform_int_distribution<int> idWidth(2, 12);
  std::string input;
  for (int k = 1; k <= lines; ++k) {
    std::string line;
    if (k <= 300) {
      line = "NOSPACE" + std::to_string(k);
    } else {
      line = std::string(static_cast<size_t>(idWidth(random)), 'I') + " " + RandomNotation(random);
      if (line.size() < 8) line.append(8 - line.size(), '7');
    }
    input += line + "\r\n";
  }
  // The id width comes from the first analysed line with a space.
  const size_t first = input.find("\r\nI", 0) + 2;
  input.replace(first, input.find(' ', first) - first, "IDWIDTH");
  return input;
}

TEST(ParallelRun, RandomNotationsGiveTheBytesOfOneThread) {
  std::mt19937 random(20261221);
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = RandomInput(random, 24000);
  // From line 37 on, with the defaults; then all three outputs in one file, whose lines must
  // interleave as on one thread.
  ExpectSameBytes(files, {"", "", "", "", "", "37"});
  ExpectSameBytes(files, {"#", "", "ALL.TXT", "ALL.TXT", "ALL.TXT", ""});
}

struct EarlyEndCase {
  const char* what;
  std::string badLine;
  int line;  // where it stands in a run of 2000 lines
  std::string report;
};

// An error in the middle of a batch: what one thread leaves, and not a byte of the lines after.
TEST(ParallelRun, AnErrorInABatchLeavesTheBytesOfOneThread) {
  const std::string longLine = "A1 " + std::string(32764, '6');
  const EarlyEndCase cases[] = {
      {"a line shorter than the id width", "A1", 1000,
       "Hiba! Szama: 5 \nHelye: megszakit\xf3 szubrutin\n"
       "A legutoljara beolvasott sor szama:  1000 \n"},
      {"a record longer than 32767 bytes", longLine, 700,
       "Hiba! Szama: 15 \nHelye: fotablazat vege\nA legutoljara beolvasott sor szama:  700 \n"},
      {"a line longer than 32767 bytes", longLine + "6", 1300,
       "Hiba! Szama: 15 \nHelye: megszakit\xf3 szubrutin\n"
       "A legutoljara beolvasott sor szama:  1300 \n"},
  };
  std::mt19937 random(7);
  for (const EarlyEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string input;
    for (int k = 1; k <= 2000; ++k) {
      input += (k == c.line ? c.badLine
                            : "ID" + std::to_string(100000 + k) + " 94" + RandomNotation(random)) +
               "\r\n";
    }
    MemoryFileSystem files;
    files.files["INPUT.TXT"] = input;
    const InMemoryRun one = ExpectSameBytes(files);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.transcript.find(c.report), std::string::npos) << one.transcript;
    EXPECT_EQ(one.files.at("NAPLO.TXT").find("Sor szama:  " + std::to_string(c.line + 1) + " "),
              std::string::npos);
  }
}

// The records that the log shows after each writer's line.
size_t LoggedRecords(const std::vector<std::string>& log) {
  size_t records = 0;
  for (const std::string& line : log) {
    records += line == "FELDOLGOZVA! A feldolgozott tetelekhez irni: " ||
               line == "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
  }
  return records;
}

std::string Lines(int count) {
  std::string input;
  for (int k = 1; k <= count; ++k) input += "N" + std::to_string(10000 + k) + " 621.3(075)=111\r\n";
  return input;
}

// A failed write is reported, never success; the files keep whole lines.
TEST(ParallelRun, AFailedWriteReachesTheErrorReport) {
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = Lines(5000);
  files.failures["OK.TXT"] = {.okBytes = 100000, .writeError = kErrorDiskFull};
  const InMemoryRun run = RunInMemory(files, {}, kThreads);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("Hiba! Szama: 61 \n"), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("A program sikeresen lefutott."), std::string::npos);
  const std::string& log = run.files.at("NAPLO.TXT");
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

// A key stops the run between two lines: every line read so far is analysed and written, and
// the summary names the last; the files are those of one thread up to that line.
TEST(ParallelRun, AKeyStopsBetweenLinesWithTheLineToResumeAt) {
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = Lines(5000);
  const InMemoryRun whole = RunInMemory(files, {}, 1);
  // Every line's poll takes a key look once a key is pressed: the 1234th is after line 1234.
  const InMemoryRun stopped = RunInMemory(
      files, {}, kThreads, [](ScriptedConsole& console) { console.PressKeyAtPoll(1234); });
  EXPECT_EQ(stopped.status, 2);
  EXPECT_NE(stopped.transcript.find("A program futasat megszakitottad. Az utolso feldolgozott "
                                    "sor szama:  1234 \n"),
            std::string::npos)
      << stopped.transcript;
  const std::string& log = stopped.files.at("NAPLO.TXT");
  const std::string& wholeLog = whole.files.at("NAPLO.TXT");
  EXPECT_EQ(log, wholeLog.substr(0, wholeLog.find("   \r\nSor szama:  1235 \r\n")));
  for (const char* name : {"OK.TXT", "PROBLEMS.TXT"}) {
    SCOPED_TRACE(name);
    const std::string& records = stopped.files.at(name);
    EXPECT_EQ(records, whole.files.at(name).substr(0, records.size()));
  }
  EXPECT_EQ(SplitLines(stopped.files.at("OK.TXT")).size() +
                SplitLines(stopped.files.at("PROBLEMS.TXT")).size(),
            LoggedRecords(SplitLines(log)));
}

// SIGTERM seen at a chosen poll between lines.
class TermAtPollConsole : public ScriptedConsole {
 public:
  explicit TermAtPollConsole(int64_t poll) : poll_(poll) { PressKeyAtPoll(-1); }
  int PendingSignal() override { return polls() >= poll_ ? SIGTERM : 0; }

 private:
  int64_t poll_;
};

// SIGTERM in the middle of a run on several threads: status 128 + 15, and every file holds
// whole lines that one uninterrupted run also writes, from its start.
TEST(ParallelRun, SigtermLeavesWholeLinesOfTheRun) {
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = Lines(20000);
  const InMemoryRun whole = RunInMemory(files, {}, 1);
  MemoryFileSystem copy = files;
  TermAtPollConsole console(9000);
  udcsplit::testing::FixedClock clock;
  Options options;
  options.jobs = kThreads;
  EXPECT_EQ(RunProgram(console, clock, copy, options), 128 + SIGTERM);
  EXPECT_EQ(console.transcript().find("A program sikeresen lefutott."), std::string::npos);
  for (const char* name : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    SCOPED_TRACE(name);
    const std::string& bytes = copy.files[name];
    EXPECT_EQ(bytes, whole.files.at(name).substr(0, bytes.size()));
    if (!bytes.empty()) {
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
  }
  EXPECT_LT(copy.files["NAPLO.TXT"].size(), whole.files.at("NAPLO.TXT").size());
}

// Lines whose output fills a batch's buffers many times over go out in their turn, whole.
TEST(ParallelRun, BatchesLargerThanTheirBuffersKeepTheOrder) {
  const std::string longPlaces = [] {
    std::string notation = "94";
    while (notation.size() < 4000) notation += "(4)";
    return notation;
  }();
  std::string input;
  for (int k = 1; k <= 600; ++k) {
    input += "L" + std::to_string(1000 + k) + " " + (k % 50 == 7 ? longPlaces : "621.3") + "\r\n";
  }
  MemoryFileSystem files;
  files.files["INPUT.TXT"] = input;
  const InMemoryRun one = ExpectSameBytes(files);
  EXPECT_EQ(one.status, 0);
  EXPECT_GT(one.files.at("NAPLO.TXT").size(), 4 * Batch::kLogCapacity);
}

// Runs `input` with a table and the records written back, on one thread and on four.
MarcRunResult ExpectSameOutputsWithListeners(const std::string& input) {
  MarcRunSettings settings;
  settings.table = true;
  settings.marcOut = true;
  MarcRunResult one = RunMarc(input, settings);
  settings.jobs = kThreads;
  const MarcRunResult four = RunMarc(input, settings);
  EXPECT_EQ(one.error, four.error);
  EXPECT_TRUE(one.log == four.log) << "the logs differ";
  EXPECT_EQ(one.ok, four.ok);
  EXPECT_EQ(one.problems, four.problems);
  EXPECT_TRUE(one.table == four.table) << "the tables differ";
  EXPECT_TRUE(one.marcOut == four.marcOut) << "the records written back differ";
  EXPECT_EQ(one.rewritten, four.rewritten);
  EXPECT_EQ(one.unchanged, four.unchanged);
  return one;
}

// Every batch outgrows its buffers many times, so that the batches in flight want far more
// overflow segments than the pool has: they still go out in turn, with the table's rows in the
// order of one thread.
TEST(ParallelRun, BatchesThatAllOverflowAtOnceGoOutInTurnWithTheirEvents) {
  std::string longPlaces = "94";
  while (longPlaces.size() < 3000) longPlaces += "(4)";
  std::string input;
  for (int k = 1; k <= 60; ++k) input += "L" + std::to_string(1000 + k) + " " + longPlaces + "\r\n";
  ExpectSameOutputsWithListeners(input);
}

// MARC records with unreadable ones and clean 080 fields among them: the records written back and
// the table of four threads are those of one.
TEST(ParallelRun, RecordsWrittenBackAndTheTableAreThoseOfOneThread) {
  std::string input;
  for (int k = 1; k <= 3000; ++k) {
    const std::string id = "r" + std::to_string(k);
    std::string record =
        IsoRecord({{"001", id}, {"080", "  $a621.3(439)"}, {"080", "  $a621.3'1"}});
    if (k % 100 == 0) record[13] = '?';  // a base address that is not a number
    input += record;
  }
  const MarcRunResult one = ExpectSameOutputsWithListeners(input);
  EXPECT_EQ(one.skipped, 30);
  EXPECT_EQ(one.rewritten, 2970);
}

TEST(AnalysisThreads, OneWhereKeysAreSeenElseTheCoresUpToEight) {
  ScriptedConsole keys;
  EXPECT_EQ(AnalysisThreads(0, keys), 1);
  EXPECT_EQ(AnalysisThreads(3, keys), 3);
  class NoKeys : public ScriptedConsole {
   public:
    bool SeesKeys() const override { return false; }
  } noKeys;
  EXPECT_GE(AnalysisThreads(0, noKeys), 1);
  EXPECT_LE(AnalysisThreads(0, noKeys), kMaxDefaultJobs);
  EXPECT_EQ(AnalysisThreads(1000, noKeys), kMaxJobs);
}

}  // namespace
}  // namespace udcsplit
