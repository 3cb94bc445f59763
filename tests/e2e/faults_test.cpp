// Failures against the built binary: files that cannot be opened or written, signals in the
// middle of a run, and a run stopped and resumed. Whatever happens, the run must end through
// the error report with the right number and place, never report success, and leave on disk
// every line written before the failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/analysis_harness.h"
#include "support/binary_runner.h"
#include "support/preload.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::Answers;
using udcsplit::testing::FileExists;
using udcsplit::testing::ManyLines;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunOptions;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::SplitLines;
using udcsplit::testing::TempDir;
using udcsplit::testing::UdcsplitProcess;
using udcsplit::testing::WriteFile;

constexpr std::string_view kSuccess = "A program sikeresen lefutott.";
constexpr std::string_view kProcessed = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
constexpr std::string_view kProblem =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";

std::string ErrorReport(int number, std::string_view place, int line) {
  return "Hiba! Szama: " + std::to_string(number) + " \nHelye: " + std::string(place) +
         "\nA legutoljara beolvasott sor szama:  " + std::to_string(line) + " \n";
}

// The records that the log shows after the writer's line named `writer`.
std::vector<std::string> LoggedRecords(const std::vector<std::string>& log,
                                       std::string_view writer) {
  std::vector<std::string> records;
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i] == writer) records.push_back(log[++i]);
  }
  return records;
}

struct OpenFailureCase {
  const char* what;
  std::function<void(TempDir&)> setUp;
  std::vector<std::string> answers;
  int error;
  std::vector<std::string> filesAfter;  // every file in the folder afterwards
  RunOptions options = {};
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A failure at Start is reported there and leaves nothing behind that the run created: the
// outputs it made before the failure are removed again.
TEST(OpenFailures, ReportTheNumberAtStartAndLeaveNothingTheRunCreated) {
  const auto input = [](TempDir& dir) { WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n"); };
  const OpenFailureCase cases[] = {
      {"missing input", [](TempDir&) {}, {}, 53, {}},
      {"folder as input",
       [](TempDir& dir) { fs::create_directory(dir.File("INPUT.TXT")); },
       {},
       75,
       {"INPUT.TXT"}},
      {"output in a missing folder", input, {"", "", "nowhere/OK.TXT"}, 76, {"INPUT.TXT"}},
      {"output through a file as folder",
       input,
       {"", "", "", "INPUT.TXT/P.TXT"},
       76,
       {"INPUT.TXT"}},
      {"folder as output",
       [&](TempDir& dir) {
         input(dir);
         fs::create_directory(dir.File("NAPLO.TXT"));
       },
       {},
       75,
       {"INPUT.TXT", "NAPLO.TXT"}},
      {"read-only output",
       [&](TempDir& dir) {
         input(dir);
         WriteFile(dir.File("PROBLEMS.TXT"), "kept\r\n");
         chmod(dir.File("PROBLEMS.TXT").c_str(), 0444);
         chmod(dir.path().c_str(), 0777);
       },
       {},
       75,
       {"INPUT.TXT", "PROBLEMS.TXT"},
       {.unprivileged = true}},
      {"processed-items file is the input", input, {"", "", "INPUT.TXT"}, 55, {"INPUT.TXT"}},
      {"log is the input through a link",
       [&](TempDir& dir) {
         input(dir);
         fs::create_symlink("INPUT.TXT", dir.File("link"));
       },
       {"", "", "", "", "link"},
       55,
       {"INPUT.TXT", "link"}},
      // Three standard descriptors, the two ends of the console's wake-up pipe, the input and
      // the processed-items file: the problem-items file is one too many.
      {"too many open files", input, {}, 67, {"INPUT.TXT"}, {.maxOpenFiles = 7}},
      {"a NUL byte in a name", input, {"", std::string("IN\0PUT.TXT", 10)}, 64, {"INPUT.TXT"}},
  };
  for (const OpenFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs descriptors of its own (it probes memory through a pipe),
    // so a binary built with them cannot be run at the edge of the file limit.
    if (c.options.maxOpenFiles > 0) continue;
#endif
    TempDir dir;
    c.setUp(dir);
    const auto result = RunUdcsplit(dir.path(), Answers(c.answers), c.options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find(ErrorReport(c.error, "Start", 0) +
                                  "\nNyomj meg egy billentyut a kilepeshez!\n\n"),
              std::string::npos)
        << result.console;
    EXPECT_EQ(result.console.find(kSuccess), std::string::npos);
    EXPECT_EQ(FilesIn(dir.path()), c.filesAfter);
    if (FileExists(dir.File("INPUT.TXT")) && !fs::is_directory(dir.File("INPUT.TXT"))) {
      EXPECT_EQ(ReadFile(dir.File("INPUT.TXT")), "A1 621.3\r\n");
    }
    for (const char* created : {"OK.TXT"}) {
      if (c.error != 75 && FileExists(dir.File(created))) {
        EXPECT_EQ(ReadFile(dir.File(created)), "") << created << " stays empty";
      }
    }
  }
}

struct FullDiskCase {
  const char* what;
  std::vector<std::string> answers;
  int lines;
  const char* failing;  // the file whose lines never reached the disk
};

// The device that is always full, as each output, for a run whose failure shows only when the
// files are closed at its end and for one that fails in the middle.
TEST(FullDisk, IsErrorSixtyOneAndNeverSuccess) {
  const FullDiskCase cases[] = {
      {"processed, at the final close", {"", "", "/dev/full"}, 3, "OK.TXT"},
      {"problems, at the final close", {"", "", "", "/dev/full"}, 3, "PROBLEMS.TXT"},
      {"log, at the final close", {"", "", "", "", "/dev/full"}, 3, "NAPLO.TXT"},
      {"processed, in the middle", {"", "", "/dev/full"}, 40000, "OK.TXT"},
      {"log, in the middle", {"", "", "", "", "/dev/full"}, 40000, "NAPLO.TXT"},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), ManyLines(c.lines));
    const auto result = RunUdcsplit(dir.path(), Answers(c.answers));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("Hiba! Szama: 61 \n"), std::string::npos) << result.console;
    EXPECT_EQ(result.console.find(kSuccess), std::string::npos);
    // What the other files got is whole lines, and the log's records are in their files.
    if (std::string_view(c.failing) != "NAPLO.TXT") {
      const std::string log = ReadFile(dir.File("NAPLO.TXT"));
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
      const std::string other = std::string_view(c.failing) == "OK.TXT" ? "PROBLEMS.TXT" : "OK.TXT";
      const auto logged = LoggedRecords(SplitLines(log), other == "OK.TXT" ? kProcessed : kProblem);
      EXPECT_EQ(logged, SplitLines(ReadFile(dir.File(other))));
    }
  }
}

class SignalDuringRun : public ::testing::TestWithParam<int> {};

// SIGTERM and SIGHUP end the run at once; every line that reached the log is whole and in
// order, and the record files hold exactly the records that the log shows as written.
TEST_P(SignalDuringRun, LeavesWholeLinesAndMatchingRecords) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(600000));
  UdcsplitProcess run(dir.path(), "");
  run.CloseInput();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!FileExists(dir.File("NAPLO.TXT")) || fs::file_size(dir.File("NAPLO.TXT")) < 2000000) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not get going";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.Signal(GetParam());
  const auto result = run.Wait();
  EXPECT_EQ(result.status, 128 + GetParam());
  EXPECT_EQ(result.console.find(kSuccess), std::string::npos);

  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  ASSERT_EQ(log.substr(log.size() - 2), "\r\n");
  const std::vector<std::string> lines = SplitLines(log);
  // The line blocks count up one by one, and the run stopped before the end of the input.
  int64_t expectedNumber = 1;
  for (const std::string& line : lines) {
    if (line.rfind("Sor szama: ", 0) != 0) continue;
    ASSERT_EQ(line, "Sor szama:  " + std::to_string(expectedNumber) + " ");
    ++expectedNumber;
  }
  EXPECT_GT(expectedNumber, 2);
  EXPECT_LT(expectedNumber, 600001);
  EXPECT_EQ(LoggedRecords(lines, kProcessed), SplitLines(ReadFile(dir.File("OK.TXT"))));
  EXPECT_EQ(LoggedRecords(lines, kProblem), SplitLines(ReadFile(dir.File("PROBLEMS.TXT"))));
}

INSTANTIATE_TEST_SUITE_P(TermHangUpAndQuit, SignalDuringRun,
                         ::testing::Values(SIGTERM, SIGHUP, SIGQUIT));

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

// A run stopped between lines at line N, then a run from line N+1 on the same files, leave the
// record files as one uninterrupted run does. The stop is made certain: the input comes
// through a pipe, the interrupt arrives while the run waits for line N+1, and line N holds
// nothing to scan, so the next poll is the one between lines. (Ctrl-C counts as a key.)
TEST(Resume, StopAndRestartGiveTheRecordsOfOneRun) {
  constexpr int kStopLine = 700;
  std::string lines = ManyLines(1500);
  // Line N: an id and a notation that nothing analyses.
  const size_t lineN = lines.find("00000700 ");
  const size_t endN = lines.find("\r\n", lineN);
  lines.replace(lineN, endN - lineN, "00000700 ?");
  const size_t cut = endN - (endN - lineN) + std::string("00000700 ?").size() + 2;

  TempDir whole;
  WriteFile(whole.File("INPUT.TXT"), lines);
  ASSERT_EQ(RunUdcsplit(whole.path(), "").status, 0);

  TempDir parts;
  ASSERT_EQ(mkfifo(parts.File("INPUT.TXT").c_str(), 0600), 0);
  UdcsplitProcess first(parts.path(), "");
  first.CloseInput();
  const int fifo = open(parts.File("INPUT.TXT").c_str(), O_WRONLY);
  ASSERT_GE(fifo, 0);
  ASSERT_EQ(write(fifo, lines.data(), cut), static_cast<ssize_t>(cut));
  WaitUntilDrained(first, fifo);
  first.Signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(write(fifo, lines.data() + cut, 200), 200);
  close(fifo);
  const auto stopped = first.Wait();
  EXPECT_EQ(stopped.status, 2);
  EXPECT_NE(stopped.console.find("A program futasat megszakitottad. Az utolso feldolgozott sor "
                                 "szama:  " +
                                 std::to_string(kStopLine) + " \n"),
            std::string::npos)
      << stopped.console;

  fs::remove(parts.File("INPUT.TXT"));
  WriteFile(parts.File("INPUT.TXT"), lines);
  const auto resumed = RunUdcsplit(parts.path(), Answers({"", "", "", "", "", "701"}));
  EXPECT_EQ(resumed.status, 0);
  EXPECT_EQ(ReadFile(parts.File("OK.TXT")), ReadFile(whole.File("OK.TXT")));
  EXPECT_EQ(ReadFile(parts.File("PROBLEMS.TXT")), ReadFile(whole.File("PROBLEMS.TXT")));
}

// A closed standard input is an empty one: the program asks its questions, takes every default
// and runs, as with </dev/null, instead of waiting on a descriptor of its own.
TEST(ClosedInput, RunsAsWithAnEmptyInput) {
  TempDir closed;
  WriteFile(closed.File("INPUT.TXT"), "A1 621.3(075)\r\n");
  TempDir empty;
  WriteFile(empty.File("INPUT.TXT"), "A1 621.3(075)\r\n");
  const auto withNothing = RunUdcsplit(empty.path(), "");
  const auto result = RunUdcsplit(closed.path(), "", {.closedInput = true});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, withNothing.console);
  EXPECT_EQ(ReadFile(closed.File("OK.TXT")), "A1 %621.3\r\nA1 %(075)\r\n");
}

// A batch run whose input is a standard input closed at the start has nothing to read: error 57
// at Start, not an empty input that ends with status 0.
TEST(ClosedInput, AsTheInputOfABatchRunIsError57) {
  TempDir dir;
  const auto result = RunUdcsplit(dir.path(), "", {.closedInput = true, .arguments = {"-"}});
  EXPECT_EQ(result.status, 1) << result.console;
  EXPECT_NE(result.console.find("Hiba! Szama: 57 \nHelye: Start\n"), std::string::npos)
      << result.console;
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
}

// A write that fails only as the files are closed at the end names that step, not the step before.
TEST(ErrorEnd, AWriteThatFailsAsTheFilesCloseNamesItsStep) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "A1 621.3(075)\r\n");
  // On one thread the record is still in the buffer when the run ends (on several, the writer
  // hands each batch to the file as it goes, and the failure is the poll's).
  const auto result = RunUdcsplitWith(dir.path(), {"--jobs=1", "-o", "/dev/full", "in.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Hiba! Szama: 61 \nHelye: Befejezo szubrutin\n"), std::string::npos)
      << result.err;
}

// Past a file size limit (ulimit -f) the write fails: error 61, as on a full disk, with every
// line written before it whole on disk, instead of death by SIGXFSZ.
TEST(FileSizeLimit, IsError61AndLeavesWholeLines) {
  constexpr long kLimit = 1000L * 1024;
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(20000));
  const auto result = RunUdcsplit(dir.path(), "", {.fileSizeLimit = kLimit});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.console.find("Hiba! Szama: 61 \n"), std::string::npos) << result.console;
  EXPECT_EQ(result.console.find(kSuccess), std::string::npos);
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_GT(log.size(), static_cast<size_t>(kLimit) - 300000);
  EXPECT_LE(log.size(), static_cast<size_t>(kLimit));
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  const std::vector<std::string> lines = SplitLines(log);
  const std::vector<std::string> records = SplitLines(ReadFile(dir.File("OK.TXT")));
  const std::vector<std::string> logged = LoggedRecords(lines, kProcessed);
  // Both files hold whole records, the same ones in the same order, as far as the shorter goes.
  const size_t common = std::min(records.size(), logged.size());
  EXPECT_GT(common, 1000u);
  EXPECT_TRUE(std::equal(records.begin(), records.begin() + common, logged.begin()));
}

// An input cut while it is read ends in error 57 at its end, never in success.
TEST(TruncatedInput, IsError57) {
  TempDir dir;
  const std::string input = ManyLines(400000);
  WriteFile(dir.File("INPUT.TXT"), input);
  UdcsplitProcess run(dir.path(), "");
  run.CloseInput();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!FileExists(dir.File("NAPLO.TXT.journal")) &&
         std::chrono::steady_clock::now() < deadline) {
  }
  fs::resize_file(dir.File("INPUT.TXT"), input.size() / 2 + 7);
  const auto result = run.Wait();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.console.find("Hiba! Szama: 57 \nHelye: "), std::string::npos) << result.console;
  EXPECT_EQ(result.console.find(kSuccess), std::string::npos);
}

struct FifoCase {
  int signal;
  int status;
};

// Opening an input FIFO that no program writes waits, but not past a signal: SIGTERM, SIGHUP and
// SIGQUIT end the program with their status, SIGINT as Ctrl-C does during the dialog. The line
// that says the files are being opened is on the screen before the wait.
TEST(FifoOpen, ASignalEndsTheWait) {
  const FifoCase cases[] = {
      {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGQUIT, 128 + SIGQUIT}, {SIGINT, 2}};
  for (const FifoCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "signal " << c.signal);
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("INPUT.TXT").c_str(), 0600), 0);
    PipeSession session(ChildCommand{{UDCSPLIT_BINARY}, dir.path(), {}});
    ASSERT_TRUE(session.started()) << session.error();
    session.CloseInput();
    ASSERT_TRUE(session.ReadUntil("Rendben van. Most megnyitjuk a 3 fajlt.\n")) << session.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(session.Signal(c.signal));
    const std::optional<int> wait = session.Wait();
    ASSERT_TRUE(wait.has_value()) << "still waiting in open()";
    ASSERT_TRUE(WIFEXITED(*wait));
    EXPECT_EQ(WEXITSTATUS(*wait), c.status);
    session.ReadToEnd();
    EXPECT_EQ(session.output().find("Hiba!"), std::string::npos) << session.output();
    EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  }
}

// A SIGTERM that comes after the program's last look at its flags and before the open of a
// FIFO (raised there by a preloaded shim) still ends the wait for its other end: the open does
// not wait, and the wait that follows ends for the signal's wake. For an input FIFO that no
// program writes, and for an output FIFO that no program reads.
TEST(FifoOpen, ASignalJustBeforeTheOpenEndsTheWait) {
  const struct {
    std::vector<std::string> arguments;
    const char* fifo;
  } kCases[] = {
      {{"INPUT.TXT"}, "INPUT.TXT"},
      {{"-o", "OUT.TXT", "INPUT.TXT"}, "OUT.TXT"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fifo);
    TempDir dir;
    if (std::string(c.fifo) != "INPUT.TXT") WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
    ASSERT_EQ(mkfifo(dir.File(c.fifo).c_str(), 0600), 0);
    std::vector<std::string> argv = {UDCSPLIT_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    PipeSession session(
        ChildCommand{argv,
                     dir.path(),
                     {{"LD_PRELOAD", udcsplit::testing::PreloadList(UDCSPLIT_SIGNAL_AT_OPEN_SHIM)},
                      {"UDCSPLIT_SIGNAL_AT_OPEN", c.fifo}}});
    ASSERT_TRUE(session.started()) << session.error();
    session.CloseInput();
    const std::optional<int> wait = session.Wait();
    ASSERT_TRUE(wait.has_value()) << "still waiting in open()";
    ASSERT_TRUE(WIFEXITED(*wait));
    EXPECT_EQ(WEXITSTATUS(*wait), 128 + SIGTERM);
  }
}

// An output FIFO is written once a program reads it: its open waits for the reader.
TEST(FifoOpen, AnOutputWaitsForItsReader) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3(075)\r\n");
  ASSERT_EQ(mkfifo(dir.File("OUT.TXT").c_str(), 0600), 0);
  PipeSession session(
      ChildCommand{{UDCSPLIT_BINARY, "-o", "OUT.TXT", "INPUT.TXT"}, dir.path(), {}});
  ASSERT_TRUE(session.started()) << session.error();
  session.CloseInput();
  const int fifo = open(dir.File("OUT.TXT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  std::string records;
  char buffer[4096];
  for (ssize_t n; (n = read(fifo, buffer, sizeof buffer)) > 0;) records.append(buffer, n);
  close(fifo);
  const std::optional<int> wait = session.Wait();
  ASSERT_TRUE(wait.has_value());
  ASSERT_TRUE(WIFEXITED(*wait));
  EXPECT_EQ(WEXITSTATUS(*wait), 0);
  EXPECT_EQ(records, "A1 %621.3\r\nA1 %(075)\r\n");
}

}  // namespace
}  // namespace udcsplit
