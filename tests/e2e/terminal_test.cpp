// The built binary in a real terminal (a pseudo-terminal): the answers typed with the editing
// keys, a key between lines and during a scan, Ctrl-C and SIGTERM, and the terminal's settings
// as they were afterwards on every way out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "support/binary_runner.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

using namespace std::chrono_literals;
using udcsplit::testing::Answers;
using udcsplit::testing::FileExists;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RecoverIn;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

constexpr std::string_view kLastPrompt = "Kovetkezo sor: (Alapertelmezes: 1) ";
constexpr std::string_view kExitPrompt = "Nyomj meg egy billentyut a kilepeshez!";

std::string ManyLines(int count) {
  std::string bytes;
  char line[64];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "%08d 621.3(075)%s\r\n", i, i % 2 ? "=111" : "(439)");
    bytes += line;
  }
  return bytes;
}

// The settings that matter to the operator's shell afterwards.
void ExpectRestored(const PtySession& session) {
  const struct termios now = session.Settings();
  const struct termios& before = session.initialSettings();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
}

int ExitStatus(const std::optional<int>& wait) {
  if (!wait) return -1;
  return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : 128 + WTERMSIG(*wait);
}

PtySession StartIn(const TempDir& dir) {
  return PtySession(ChildCommand{{UDCSPLIT_BINARY}, dir.path(), {}});
}

// Types the answers one by one, each after its prompt has appeared.
void Answer(PtySession& session, const std::vector<std::string>& typed) {
  static const char* const kPrompts[] = {
      "Prefixum? (Javasolt karakter: %)  ",
      "Bemeneti fajl:  (INPUT.TXT) ",
      "A feldolgozott tetelek allomanya?  (OK.TXT)  ",
      "A tovabbi feldolgozast igenylo tetelek allomanya?  (PROBLEMS.TXT)  ",
      "A naplo fajl? (NAPLO.TXT)  ",
      "Kovetkezo sor: (Alapertelmezes: 1) "};
  for (size_t k = 0; k < typed.size(); ++k) {
    ASSERT_TRUE(session.ReadUntil(kPrompts[k])) << session.output();
    ASSERT_TRUE(session.Write(typed[k]));
  }
}

// Takes the defaults of the first five questions and types `lastTyped` at the sixth.
void AnswerWithDefaults(PtySession& session, std::string_view lastTyped) {
  Answer(session, {"\r", "\r", "\r", "\r", "\r"});
  EXPECT_TRUE(session.ReadUntil(kLastPrompt)) << session.output();
  EXPECT_TRUE(session.Write(lastTyped));
}

// Waits until the run has handed records to the processed-items file, `atLeast` bytes of them,
// so that a key or a signal sent next finds the run under way however slow, busy or fast the
// machine is.
bool RecordsWritten(const TempDir& dir, off_t atLeast = 1) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  struct stat file {};
  while (std::chrono::steady_clock::now() < deadline) {
    if (stat(dir.File("OK.TXT").c_str(), &file) == 0 && file.st_size >= atLeast) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// Takes every default and waits until the lines are being read and records written.
void StartTheRun(PtySession& session, const TempDir& dir) {
  AnswerWithDefaults(session, "\r");
  ASSERT_TRUE(session.ReadUntil("Ezt a 0 gomb lenyomasaval lehet megszakitani."));
  ASSERT_TRUE(RecordsWritten(dir)) << session.output();
}

// Waits for the exit prompt, presses Enter there and gives the exit status.
int LeaveAtTheExitPrompt(PtySession& session) {
  EXPECT_TRUE(session.ReadUntil(kExitPrompt, 60000ms)) << session.output();
  EXPECT_TRUE(session.Write("\r"));
  return ExitStatus(session.Wait());
}

TEST(InTerminal, EditingKeysShapeTheAnswers) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
  PtySession session = StartIn(dir);
  ASSERT_TRUE(session.started()) << session.error();
  // Backspace takes the x; Esc clears "junk" (a lone Esc is told from a sequence by a pause);
  // the Left arrow takes the Z; an Up arrow is ignored.
  ASSERT_TRUE(session.ReadUntil("Prefixum? (Javasolt karakter: %)  "));
  ASSERT_TRUE(session.Write("#x\x7f\r"));
  ASSERT_TRUE(session.ReadUntil("Bemeneti fajl:  (INPUT.TXT) "));
  ASSERT_TRUE(session.Write("junk\x1b"));
  std::this_thread::sleep_for(150ms);
  ASSERT_TRUE(session.Write("INPUT.TXT\r"));
  ASSERT_TRUE(session.ReadUntil("(OK.TXT)  "));
  ASSERT_TRUE(session.Write("REC.TXTZ\x1b[D\x1b[A\r"));
  Answer(session, {});
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(session.Write("\r"));
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(session.ReadUntil(kExitPrompt)) << session.output();
  ASSERT_TRUE(session.Write("\r"));
  EXPECT_EQ(ExitStatus(session.Wait()), 0);
  EXPECT_EQ(ReadFile(dir.File("REC.TXT")), "A1 #621.3\r\n");
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  EXPECT_NE(session.output().find("A program sikeresen lefutott."), std::string::npos);
  ExpectRestored(session);
}

// A key typed right after the last answer's Enter waits for the first poll. With every line
// before the start line only logged, that poll is the one between lines after line 1, and the
// summary names the line before the start line, where the next run takes over.
TEST(InTerminal, AKeyBetweenLinesShowsTheSummaryWithTheLineToResumeAt) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(50));
  PtySession session = StartIn(dir);
  AnswerWithDefaults(session, "999\rq");
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_NE(session.output().find(
                "\r\nA program futasat megszakitottad. Az utolso feldolgozott sor szama:  998 \r\n"
                "Ird fel ezt a szamot! Legkozelebb a kovetkezo sorral kezdjuk a feldolgozast.\r\n"
                "A program sikeresen lefutott.\r\n"),
            std::string::npos)
      << session.output();
  EXPECT_EQ(MaskRunStamps(ReadFile(dir.File("NAPLO.TXT"))),
            "   \r\n<run stamp>\r\n   \r\nSor szama:  1 \r\n00000001 621.3(075)=111\r\n"
            "A fajlvege mutato erteke:  0 \r\n");
  ExpectRestored(session);
}

// The same key with line 1 analysed is seen by the first poll of its scan: the program goes
// straight to the exit prompt, without the summary and without ending the line in the log.
TEST(InTerminal, AKeyDuringAScanGoesStraightToTheExitPrompt) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(50));
  PtySession session = StartIn(dir);
  AnswerWithDefaults(session, "\r\x1b[B");
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_EQ(session.output().find("A program sikeresen lefutott."), std::string::npos);
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_EQ(log.substr(log.size() - 44), "Ez a sor egy fotablazati szammal kezdodik.\r\n");
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), "");
  ExpectRestored(session);
}

// Ctrl-C is a key during the run, and ends the program during the dialog.
TEST(InTerminal, CtrlCStopsTheRunAndEndsTheDialog) {
  {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), ManyLines(5));
    PtySession session = StartIn(dir);
    AnswerWithDefaults(session, "9\r\x03");
    ASSERT_TRUE(session.ReadUntil("Az utolso feldolgozott sor szama:  8 ")) << session.output();
    EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
    ExpectRestored(session);
  }
  {
    TempDir dir;
    PtySession session = StartIn(dir);
    Answer(session, {"\r", "IN"});
    ASSERT_TRUE(session.Write("\x03"));
    EXPECT_EQ(ExitStatus(session.Wait()), 2);
    EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
    ExpectRestored(session);
  }
}

// A key pressed while a long run is going stops it early, whichever poll sees it first.
TEST(InTerminal, AKeyDuringALongRunStopsIt) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(400000));
  PtySession session = StartIn(dir);
  ASSERT_NO_FATAL_FAILURE(StartTheRun(session, dir));
  ASSERT_TRUE(session.Write("0"));
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_EQ(ReadFile(dir.File("NAPLO.TXT")).find("Nincs tobb beolvasando sor."), std::string::npos);
  ExpectRestored(session);
}

class SignalInTerminal : public ::testing::TestWithParam<int> {};

// SIGTERM or SIGQUIT in the middle of a run ends it at once and gives the terminal back as it
// was.
TEST_P(SignalInTerminal, EndsTheRunAndRestoresTheTerminal) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(400000));
  PtySession session = StartIn(dir);
  ASSERT_NO_FATAL_FAILURE(StartTheRun(session, dir));
  ASSERT_TRUE(session.Signal(GetParam()));
  EXPECT_EQ(ExitStatus(session.Wait(60000ms)), 128 + GetParam());
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  ExpectRestored(session);
}

INSTANTIATE_TEST_SUITE_P(TermAndQuit, SignalInTerminal, ::testing::Values(SIGTERM, SIGQUIT));

// A key typed during a long run stops it, mostly in a scan with a part of the line's records
// written and no summary; recovery and a run resumed at the line it shows give the records of one
// uninterrupted run.
TEST(InTerminal, AKeyDuringARunRecoveredAndResumedGivesTheRecordsOfOneRun) {
  const std::string input = ManyLines(300000);
  TempDir whole;
  WriteFile(whole.File("INPUT.TXT"), input);
  ASSERT_EQ(RunUdcsplit(whole.path(), "").status, 0);
  const auto wholeSize = static_cast<off_t>(ReadFile(whole.File("OK.TXT")).size());
  // The key comes at the first records, and once a quarter and half of them are written.
  for (const off_t written : {off_t{1}, wholeSize / 4, wholeSize / 2}) {
    SCOPED_TRACE(::testing::Message() << "key after " << written << " bytes of records");
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), input);
    {
      PtySession session = StartIn(dir);
      ASSERT_NO_FATAL_FAILURE(StartTheRun(session, dir));
      ASSERT_TRUE(RecordsWritten(dir, written)) << session.output();
      ASSERT_TRUE(session.Write("x"));
      EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
    }
    const std::string next = RecoverIn(dir.path());
    ASSERT_FALSE(next.empty());
    ASSERT_EQ(RunUdcsplit(dir.path(), Answers({"", "", "", "", "", next})).status, 0);
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == ReadFile(whole.File("OK.TXT"))) << next;
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == ReadFile(whole.File("PROBLEMS.TXT"))) << next;
  }
}

// What a job-control shell does with the program, as the child of a pseudo-terminal: the
// program runs in a process group of its own in the foreground; when it stops, this shell takes
// the terminal back, writes "<stopped>" and waits for a line; then it gives the program the
// terminal again and continues it ("fg"). The program's pid is written first as "<pid N>".
int JobControlShell(const std::string& dir) {
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(UDCSPLIT_BINARY, UDCSPLIT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(0, job);
  const std::string started = "<pid " + std::to_string(job) + ">\n";
  [[maybe_unused]] ssize_t written = write(1, started.data(), started.size());
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) return 125;
    if (!WIFSTOPPED(status)) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    tcsetpgrp(0, getpgrp());
    written = write(1, "<stopped>\n", 10);
    char line[64];
    [[maybe_unused]] const ssize_t read = ::read(0, line, sizeof line);
    tcsetpgrp(0, job);
    kill(-job, SIGCONT);
  }
}

bool InRawMode(const PtySession& session) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    if ((session.Settings().c_lflag & (ICANON | ECHO)) == 0) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// SIGTSTP gives the terminal back as it was and stops the program; continued, it is in raw mode
// again and carries on where it was: an answer half typed keeps its first part, and a single key
// stops the run under way.
TEST(InTerminal, SuspendAndContinueKeepTheAnswerAndTheKeys) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(2000000));
  PtySession session([&dir] { return JobControlShell(dir.path()); });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil("<pid ")) << session.output();
  ASSERT_TRUE(session.ReadUntil(">"));
  const std::string& output = session.output();
  const size_t at = output.find("<pid ") + 5;
  const pid_t program = std::stoi(output.substr(at, output.find('>', at) - at));
  const auto suspendAndContinue = [&] {
    ASSERT_TRUE(InRawMode(session));
    kill(program, SIGTSTP);
    ASSERT_TRUE(session.ReadUntil("<stopped>")) << session.output();
    ExpectRestored(session);
    ASSERT_TRUE(session.Write("fg\n"));
    ASSERT_TRUE(InRawMode(session)) << "raw mode again after the stop";
  };

  ASSERT_TRUE(session.ReadUntil("Prefixum? (Javasolt karakter: %)  "));
  ASSERT_TRUE(session.Write("#"));
  ASSERT_TRUE(session.ReadUntil("#"));
  ASSERT_NO_FATAL_FAILURE(suspendAndContinue());
  ASSERT_TRUE(session.Write("#\r"));
  Answer(session, {});
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(session.Write("\r"));
  ASSERT_TRUE(session.ReadUntil("Ezt a 0 gomb lenyomasaval lehet megszakitani."));
  ASSERT_TRUE(RecordsWritten(dir)) << session.output();
  ASSERT_NO_FATAL_FAILURE(suspendAndContinue());
  ASSERT_TRUE(session.Write("q"));
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")).substr(0, 14), "00000001 ##621");
  EXPECT_EQ(ReadFile(dir.File("NAPLO.TXT")).find("Nincs tobb beolvasando sor."), std::string::npos)
      << "the key stopped the run";
  ExpectRestored(session);
}

// Ctrl-C while the input, a FIFO that no program writes, is being opened ends the program as
// during the dialog, with the terminal as it was.
TEST(InTerminal, CtrlCWhileAFifoIsOpenedEndsTheProgram) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("INPUT.TXT").c_str(), 0600), 0);
  PtySession session = StartIn(dir);
  AnswerWithDefaults(session, "\r");
  ASSERT_TRUE(session.ReadUntil("Rendben van. Most megnyitjuk a 3 fajlt.")) << session.output();
  std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(session.Write("\x03"));
  EXPECT_EQ(ExitStatus(session.Wait()), 2);
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  ExpectRestored(session);
}

// When the thread that watches for keys cannot start (its stack does not fit under the limit of
// the address space), no line is read: error 7 at Start, rather than a run deaf to keys.
TEST(InTerminal, AKeyWatcherThatCannotStartIsError7) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtime needs far more address space than the limit allows";
#endif
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(100));
  PtySession session([&dir] {
    // Threads get a stack as large as the stack limit: 1 GiB, under an address space of 256 MiB.
    const rlimit stack{rlim_t{1} << 30, rlim_t{1} << 30};
    const rlimit space{rlim_t{256} << 20, rlim_t{256} << 20};
    if (setrlimit(RLIMIT_STACK, &stack) != 0 || setrlimit(RLIMIT_AS, &space) != 0) return 125;
    if (chdir(dir.path().c_str()) != 0) return 126;
    execl(UDCSPLIT_BINARY, UDCSPLIT_BINARY, static_cast<char*>(nullptr));
    return 127;
  });
  AnswerWithDefaults(session, "\r");
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 1);
  EXPECT_NE(session.output().find("Hiba! Szama: 7 \r\nHelye: Start\r\n"), std::string::npos)
      << session.output();
  EXPECT_EQ(MaskRunStamps(ReadFile(dir.File("NAPLO.TXT"))), "   \r\n<run stamp>\r\n")
      << "no line was read";
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), "");
  ExpectRestored(session);
}

}  // namespace
}  // namespace udcsplit
