// The built binary on several threads: the bytes of one thread on every stream and file, a key
// in a terminal that stops the run between two lines, and SIGTERM in the middle of a run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/analysis_harness.h"
#include "support/binary_runner.h"
#include "support/pty_session.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using udcsplit::testing::FileExists;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::RandomNotation;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::SplitLines;
using udcsplit::testing::StreamsResult;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

// The three files, and the table and the records written back beside them.
const char* const kOutputs[] = {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT", "TABLE.CSV", "MARC.OUT"};

struct Written {
  StreamsResult streams;
  std::vector<std::string> files;
};

Written RunWithJobs(const std::string& input, const std::string& jobs) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), input);
  Written written{RunUdcsplitWith(dir.path(), {"--jobs=" + jobs, "--table=TABLE.CSV",
                                               "--marc-out=MARC.OUT", "INPUT.TXT"}),
                  {}};
  for (const char* name : kOutputs) {
    written.files.push_back(MaskRunStamps(ReadFile(dir.File(name))));
  }
  return written;
}

// Each input run on one thread and on four, with a table and the records written back: the same
// status, standard output, standard error and files.
void ExpectTheSameOnFourThreads(const std::vector<std::pair<std::string, std::string>>& inputs) {
  for (const auto& [what, input] : inputs) {
    SCOPED_TRACE(what);
    const Written one = RunWithJobs(input, "1");
    const Written four = RunWithJobs(input, "4");
    EXPECT_EQ(one.streams.status, four.streams.status);
    EXPECT_EQ(one.streams.out, four.streams.out);
    EXPECT_EQ(one.streams.err, four.streams.err);
    for (size_t k = 0; k < std::size(kOutputs); ++k) {
      EXPECT_TRUE(one.files[k] == four.files[k]) << kOutputs[k] << " differs";
    }
  }
}

// The inputs of the end-to-end fixtures and the catalogue corpus, each run with one thread and
// with four: the same status, standard output, standard error and files.
TEST(Jobs, FourThreadsWriteWhatOneWrites) {
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_FIXTURES)) {
    const fs::path input = entry.path() / "setup" / "INPUT.TXT";
    if (fs::exists(input)) inputs.emplace_back(entry.path().filename(), ReadFile(input));
  }
  if (FileExists(UDCSPLIT_CORPUS)) {
    std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
    std::string line;
    std::string input;
    for (int k = 1; std::getline(corpus, line); ++k) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) {
        input += std::to_string(100000 + k) + " " + line.substr(tab + 1) + "\r\n";
      }
    }
    inputs.emplace_back("corpus", input);
  }
  std::mt19937 random(31337);
  std::string notations;
  for (int k = 1; k <= 20000; ++k) {
    notations += std::to_string(100000 + k) + " " + RandomNotation(random) + "\r\n";
  }
  inputs.emplace_back("random notations", notations);
  ASSERT_GE(inputs.size(), 5u);
  ExpectTheSameOnFourThreads(inputs);
}

// The MARC records of the shared folder, each file and all ISO 2709 files one after the other
// many times (so that their fields fill many batches): the same bytes on four threads as on one.
TEST(Jobs, FourThreadsWriteWhatOneWritesForMarcRecords) {
  if (!fs::is_directory(UDCSPLIT_SHARED_MARC)) {
    GTEST_SKIP() << "no MARC records at " << UDCSPLIT_SHARED_MARC;
  }
  std::vector<std::pair<std::string, std::string>> inputs;
  std::string all;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_SHARED_MARC)) {
    const std::string name = entry.path().filename();
    if (name == "README.md") continue;
    inputs.emplace_back(name, ReadFile(entry.path()));
    if (entry.path().extension() == ".mrc") all += inputs.back().second;
  }
  std::string many;
  for (int k = 0; k < 20; ++k) many += all;
  inputs.emplace_back("every ISO 2709 file, 20 times", many);
  // Unreadable records in between (a record whose base address is not a number): their notes
  // stand in the log where one thread puts them.
  std::string broken = all.substr(0, all.find('\x1d') + 1);
  broken[13] = '?';
  std::string damaged;
  for (int k = 0; k < 20; ++k) damaged += all + broken;
  inputs.emplace_back("with an unreadable record after each round", damaged);
  ExpectTheSameOnFourThreads(inputs);
}

std::string ManyLines(int count) {
  std::string input;
  for (int k = 1; k <= count; ++k) {
    input +=
        std::to_string(10000000 + k) + (k % 3 == 0 ? " 94(439)\"19\"\r\n" : " 621.3(075)=111\r\n");
  }
  return input;
}

int ExitStatus(const std::optional<int>& wait) {
  if (!wait) return -1;
  return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : 128 + WTERMSIG(*wait);
}

// The log's line numbers count up one by one and the record files hold exactly the records the
// log shows; returns the number of the last line block.
int64_t CheckWholeAndInStep(const TempDir& dir) {
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  const std::vector<std::string> lines = SplitLines(log);
  int64_t last = 0;
  std::vector<std::string> ok;
  std::vector<std::string> problems;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Sor szama: ", 0) == 0) {
      EXPECT_EQ(lines[i], "Sor szama:  " + std::to_string(++last) + " ");
    } else if (lines[i] == "FELDOLGOZVA! A feldolgozott tetelekhez irni: " &&
               i + 1 < lines.size()) {
      ok.push_back(lines[++i]);
    } else if (lines[i] == "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: " &&
               i + 1 < lines.size()) {
      problems.push_back(lines[++i]);
    }
  }
  EXPECT_EQ(ok, SplitLines(ReadFile(dir.File("OK.TXT"))));
  EXPECT_EQ(problems, SplitLines(ReadFile(dir.File("PROBLEMS.TXT"))));
  return last;
}

void WaitForLog(const TempDir& dir, uintmax_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!FileExists(dir.File("NAPLO.TXT")) || fs::file_size(dir.File("NAPLO.TXT")) < bytes) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not get going";
    std::this_thread::sleep_for(2ms);
  }
}

// In a terminal, --jobs=4 keeps keys working: a key stops the run between two lines, after the
// last line read is analysed and written, and the summary names that line.
TEST(Jobs, AKeyInATerminalStopsBetweenTwoLines) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(3000000));
  PtySession session(ChildCommand{{UDCSPLIT_BINARY, "--jobs=4"}, dir.path(), {}});
  ASSERT_TRUE(session.started()) << session.error();
  WaitForLog(dir, 4000000);
  ASSERT_TRUE(session.Write("x"));
  EXPECT_EQ(ExitStatus(session.Wait(60000ms)), 2);
  session.ReadToEnd();
  const int64_t last = CheckWholeAndInStep(dir);
  EXPECT_LT(last, 3000000);
  EXPECT_NE(session.output().find("A program futasat megszakitottad. Az utolso feldolgozott sor "
                                  "szama:  " +
                                  std::to_string(last) + " \r\n"),
            std::string::npos)
      << session.output();
  EXPECT_EQ(SplitLines(ReadFile(dir.File("NAPLO.TXT"))).back(), "Elfogyott a sor.");
}

// SIGTERM in the middle of a run on four threads: status 128 + 15, every line on disk whole, and
// the record files in step with the log.
TEST(Jobs, SigtermLeavesWholeLinesInStep) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(3000000));
  PipeSession session(ChildCommand{{UDCSPLIT_BINARY, "--jobs=4"}, dir.path(), {}});
  ASSERT_TRUE(session.started()) << session.error();
  WaitForLog(dir, 4000000);
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_EQ(ExitStatus(session.Wait(60000ms)), 128 + SIGTERM);
  session.ReadToEnd();
  EXPECT_LT(CheckWholeAndInStep(dir), 3000000);
}

}  // namespace
}  // namespace udcsplit
