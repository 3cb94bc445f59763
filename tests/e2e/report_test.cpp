// The report and the spreadsheet table of runs of the built binary: the JSON figures against what
// the record files hold (check_report.py), on the shared corpus, random notations and the shared
// MARC files, the same on four threads as on one; a signal and a stop told by the report; the
// HTML report of a real run in a browser; the spreadsheet of a real run read back; and the names
// that are a usage error before any file is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/binary_runner.h"
#include "support/random_notation.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using testing::CorpusLines;
using testing::FileExists;
using testing::ReadFile;
using testing::RunUdcsplitWith;
using testing::TempDir;
using testing::UdcsplitProcess;
using testing::WriteFile;

constexpr int kNoReader = 77;

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Runs a command of the test's own and gives its exit status and what it printed.
std::pair<int, std::string> Command(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return {ExitStatus(pclose(pipe)), out};
}

std::string Python() { return UDCSPLIT_PYTHON3; }

// The report without what differs from run to run of the same input: the start, the duration
// and the threads.
std::string Masked(const std::string& json) {
  static const std::regex kVarying("\"(startedAt|durationSeconds|threads)\": [^,\r]*");
  return std::regex_replace(json, kVarying, "\"$1\": *");
}

// Lines "id notation" of the shared corpus, ids of one width.
std::string RandomLines() {
  std::mt19937 random(21);
  std::string input;
  for (int k = 0; k < 4000; ++k) {
    input += std::to_string(100000 + k) + " " + testing::RandomNotation(random) + "\r\n";
  }
  return input;
}

// The ISO 2709 files of the shared folder one after the other, three times, each round followed
// by a record whose base address is not a number, which the run skips.
std::string MarcRecords() {
  std::string all;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_SHARED_MARC)) {
    if (entry.path().extension() == ".mrc") all += ReadFile(entry.path());
  }
  std::string broken = all.substr(0, all.find('\x1d') + 1);
  broken[13] = '?';
  std::string records;
  for (int k = 0; k < 3; ++k) records += all + broken;
  return records;
}

struct Input {
  const char* name;
  std::string (*make)();
  int status;  // of a whole run
};

class ReportOfARun : public ::testing::TestWithParam<Input> {};

// The figures of the JSON report equal what the run's files hold, and four threads report what
// one reports, but for the threads and the duration.
TEST_P(ReportOfARun, JsonFiguresAreThoseOfTheRecordFiles) {
  if (Python().empty()) GTEST_SKIP() << "python3 was not found";
  if (!FileExists(UDCSPLIT_CORPUS) || !fs::is_directory(UDCSPLIT_SHARED_MARC)) {
    GTEST_SKIP() << "no shared corpus or MARC files";
  }
  const std::string input = GetParam().make();
  TempDir tabled;
  WriteFile(tabled.File("in"), input);
  ASSERT_EQ(RunUdcsplitWith(tabled.path(), {"--jobs=1", "--table=t.csv", "in"}).status,
            GetParam().status);
  std::vector<std::string> reports;
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    TempDir dir;
    WriteFile(dir.File("in"), input);
    const auto run = RunUdcsplitWith(dir.path(), {jobs, "--report=r.json", "in"});
    ASSERT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(ReadFile(dir.File("OK.TXT")), ReadFile(tabled.File("OK.TXT")));
    const auto [status, differences] =
        Command(Python() + " " UDCSPLIT_E2E_TESTS "/check_report.py " + dir.File("r.json") + " " +
                dir.path() + " " + tabled.File("t.csv") + " %");
    EXPECT_EQ(status, 0) << differences;
    reports.push_back(Masked(ReadFile(dir.File("r.json"))));
  }
  EXPECT_EQ(reports[0], reports[1]);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReportOfARun,
                         ::testing::Values(Input{"corpus", CorpusLines, 0},
                                           Input{"random", RandomLines, 0},
                                           Input{"marc", MarcRecords, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits until `run` has read everything in the pipe `fifo` and sleeps waiting for more.
void WaitUntilDrained(UdcsplitProcess& run, int fifo) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int stillSleeping = 0;
  while (stillSleeping < 5) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    int unread = 0;
    ioctl(fifo, FIONREAD, &unread);
    stillSleeping = unread == 0 && run.Sleeping() ? stillSleeping + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// SIGTERM, and SIGINT (a key, without a terminal), while the run waits for its next line: SIGTERM
// ends the run in its wait, and a key is seen between two lines once more lines come. The report
// says how the run ended and holds the figures of the files, on one thread and on four.
TEST(ReportOfARun, ASignalAndAStopAreTold) {
  if (Python().empty()) GTEST_SKIP() << "python3 was not found";
  const std::string lines = RandomLines();
  const size_t cut = lines.rfind("\r\n", lines.size() / 2) + 2;
  TempDir tabled;
  WriteFile(tabled.File("in"), lines);
  ASSERT_EQ(RunUdcsplitWith(tabled.path(), {"--jobs=1", "--table=t.csv", "in"}).status, 0);
  const struct {
    int signal;
    int status;
    const char* ending;
    bool seenInTheWait;
  } ends[] = {{SIGTERM, 128 + SIGTERM, "signal", true}, {SIGINT, 2, "stopped", false}};
  for (const auto& end : ends) {
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
      SCOPED_TRACE(std::string(end.ending) + " " + jobs);
      TempDir dir;
      ASSERT_EQ(mkfifo(dir.File("in").c_str(), 0600), 0);
      UdcsplitProcess run(dir.path(), "", {.arguments = {jobs, "--report=r.json", "in"}});
      run.CloseInput();
      const int fifo = open(dir.File("in").c_str(), O_WRONLY);
      ASSERT_GE(fifo, 0);
      ASSERT_EQ(write(fifo, lines.data(), cut), static_cast<ssize_t>(cut));
      WaitUntilDrained(run, fifo);
      run.Signal(end.signal);
      if (!end.seenInTheWait) {
        // The run looks at the key between two lines, of those that follow.
        ASSERT_EQ(write(fifo, lines.data() + cut, lines.size() - cut),
                  static_cast<ssize_t>(lines.size() - cut));
      }
      // The writer stays until the run has ended, so that a run that waited for more lines
      // would wait here to the test's time limit.
      const auto result = run.Wait();
      close(fifo);
      EXPECT_EQ(result.status, end.status) << result.console;
      const std::string json = ReadFile(dir.File("r.json"));
      EXPECT_NE(json.find(std::string("\"ending\": \"") + end.ending + "\""), std::string::npos)
          << json;
      const auto [status, differences] =
          Command(Python() + " " UDCSPLIT_E2E_TESTS "/check_report.py " + dir.File("r.json") + " " +
                  dir.path() + " " + tabled.File("t.csv") + " %");
      EXPECT_EQ(status, 0) << differences;
    }
  }
}

// The HTML report of a real run opens in headless Chromium with no console message and no
// request, shows the figures of the JSON report of the same run, and leaves first-screen.png in
// the test's output folder.
TEST(ReportOfARun, TheHtmlReportOfACorpusRunInABrowser) {
  if (std::string(UDCSPLIT_CHROMIUM).empty()) {
    GTEST_SKIP() << "chromium was not found (scripts/setup --browser installs it)";
  }
  if (Python().empty()) GTEST_SKIP() << "python3 was not found";
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  const std::string folder = std::string(UDCSPLIT_TEST_OUTPUT) + "/corpus-run";
  fs::create_directories(folder);
  for (const char* report : {"--report=report.html", "--report=report.json"}) {
    TempDir dir;
    WriteFile(dir.File("in"), CorpusLines());
    ASSERT_EQ(RunUdcsplitWith(dir.path(), {report, "in"}).status, 0);
    const std::string name = std::string(report).substr(9);
    fs::copy_file(dir.File(name), folder + "/" + name, fs::copy_options::overwrite_existing);
  }
  const auto [status, said] =
      Command(Python() + " " UDCSPLIT_REPORT_TESTS "/check_in_browser.py " UDCSPLIT_CHROMIUM " " +
              folder + "/report.html " + folder + "/report.json " + folder);
  EXPECT_EQ(status, 0) << said;
  EXPECT_TRUE(FileExists(folder + "/first-screen.png"));
}

// The spreadsheet table of a real run, read back by openpyxl: the rows of the CSV table of the
// same run, text cells but for the line.
TEST(ReportOfARun, TheSpreadsheetOfACorpusRunReadBack) {
  if (Python().empty()) GTEST_SKIP() << "python3 was not found";
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  TempDir dir;
  WriteFile(dir.File("in"), CorpusLines());
  const auto run = RunUdcsplitWith(dir.path(), {"--table=t.xlsx", "in"});
  if (run.status == 64) GTEST_SKIP() << "this build writes no .xlsx tables: " << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  TempDir tabled;
  WriteFile(tabled.File("in"), CorpusLines());
  ASSERT_EQ(RunUdcsplitWith(tabled.path(), {"--table=t.csv", "in"}).status, 0);
  const auto [status, differences] = Command(Python() + " " UDCSPLIT_E2E_TESTS "/check_xlsx.py " +
                                             dir.File("t.xlsx") + " " + tabled.File("t.csv"));
  if (status == kNoReader) GTEST_SKIP() << "openpyxl was not found (python3-openpyxl)";
  EXPECT_EQ(status, 0) << differences;
}

// A report name of no known form is a usage error, as is an .xlsx table in a build without
// libxlsxwriter: status 64, one line, and no file touched.
TEST(ReportOfARun, ANameOfNoKnownFormIsAUsageError) {
  TempDir dir;
  WriteFile(dir.File("in"), "A1 621.3\r\n");
  const auto run = RunUdcsplitWith(dir.path(), {"--report=r.txt", "in"});
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err,
            "udcsplit: option '--report' takes a file name ending in .html or .json, not 'r.txt'\n"
            "Try 'udcsplit --help' for more information.\n");
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  EXPECT_FALSE(FileExists(dir.File("r.txt")));
}

}  // namespace
}  // namespace udcsplit
