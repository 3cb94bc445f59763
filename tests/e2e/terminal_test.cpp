// The built binary in a real terminal (a pseudo-terminal): the answers typed with the editing
// keys, a key between lines and during a scan, Ctrl-C and SIGTERM, and the terminal's settings
// as they were afterwards on every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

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
using udcsplit::testing::FileExists;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::ReadFile;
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

// Takes every default and waits until the lines are being read.
void StartTheRun(PtySession& session) {
  AnswerWithDefaults(session, "\r");
  ASSERT_TRUE(session.ReadUntil("Ezt a 0 gomb lenyomasaval lehet megszakitani."));
  std::this_thread::sleep_for(50ms);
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
// before the start line only logged, that poll is the one between lines after line 1.
TEST(InTerminal, AKeyBetweenLinesShowsTheSummaryWithTheLineToResumeAt) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(50));
  PtySession session = StartIn(dir);
  AnswerWithDefaults(session, "999\rq");
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_NE(session.output().find(
                "\r\nA program futasat megszakitottad. Az utolso feldolgozott sor szama:  1 \r\n"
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
    ASSERT_TRUE(session.ReadUntil("Az utolso feldolgozott sor szama:  1 ")) << session.output();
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
  ASSERT_NO_FATAL_FAILURE(StartTheRun(session));
  ASSERT_TRUE(session.Write("0"));
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  EXPECT_EQ(ReadFile(dir.File("NAPLO.TXT")).find("Nincs tobb beolvasando sor."), std::string::npos);
  ExpectRestored(session);
}

// SIGTERM in the middle of a run ends it at once and gives the terminal back as it was.
TEST(InTerminal, SigtermRestoresTheTerminal) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(400000));
  PtySession session = StartIn(dir);
  ASSERT_NO_FATAL_FAILURE(StartTheRun(session));
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_EQ(ExitStatus(session.Wait(60000ms)), 128 + SIGTERM);
  const std::string log = ReadFile(dir.File("NAPLO.TXT"));
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  ExpectRestored(session);
}

}  // namespace
}  // namespace udcsplit
