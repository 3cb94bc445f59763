// udcsplit.exe in Wine's console, on a pseudo-terminal: Wine turns the terminal's bytes into the
// console's key events (ReadConsoleInputW) and draws the console's screen back with escape
// sequences of its own, so the tests read the texts, never the console's bytes. The answer
// editor's keys (Backspace, Esc, the Left arrow, a letter that is not ASCII), a key and Ctrl-C
// during a run, Ctrl-C at a question, the exit prompt, and what the console shows of non-ASCII
// text. Ctrl-Break and closing the window cannot be sent to a program under Wine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/hex.h"
#include "support/pty_session.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

using udcsplit::testing::Answers;
using udcsplit::testing::FileExists;
using udcsplit::testing::LinuxBinary;
using udcsplit::testing::ManyLines;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunBinary;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WindowsBinary;
using udcsplit::testing::WriteFile;

// The prompts as the console draws them: the blanks at their end are cursor moves there.
const char* const kPrompts[] = {"Prefixum? (Javasolt karakter: %)",
                                "Bemeneti fajl:  (INPUT.TXT)",
                                "A feldolgozott tetelek allomanya?  (OK.TXT)",
                                "A tovabbi feldolgozast igenylo tetelek allomanya?  (PROBLEMS.TXT)",
                                "A naplo fajl? (NAPLO.TXT)",
                                "Kovetkezo sor: (Alapertelmezes: 1)"};
constexpr std::string_view kRunStarted = "Ezt a 0 gomb lenyomasaval lehet megszakitani.";
constexpr std::string_view kExitPrompt = "Nyomj meg egy billentyut a kilepeshez!";

PtySession StartIn(const TempDir& dir, const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> argv = WindowsBinary().command;
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return PtySession(ChildCommand{argv, dir.path(), {}});
}

int ExitStatus(const std::optional<int>& wait) {
  if (!wait) return -1;
  return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : 128 + WTERMSIG(*wait);
}

// Types each answer once its question is on the screen, from question `first` on.
void Answer(PtySession& session, const std::vector<std::string>& typed, size_t first = 0) {
  for (size_t k = 0; k < typed.size(); ++k) {
    ASSERT_TRUE(session.ReadUntil(kPrompts[first + k])) << session.output();
    ASSERT_TRUE(session.Write(typed[k]));
  }
}

int LeaveAtTheExitPrompt(PtySession& session) {
  EXPECT_TRUE(session.ReadUntil(kExitPrompt, std::chrono::minutes(1))) << session.output();
  EXPECT_TRUE(session.Write("\r"));
  return ExitStatus(session.Wait());
}

// Polls until the run has handed its first records to the processed-items file.
bool RecordsWritten(const TempDir& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!ReadFile(dir.File("OK.TXT")).empty()) return true;
  }
  return false;
}

// Backspace takes the x; Esc clears "junk", which the console shows by moving back over it and
// erasing; the Left arrow takes the Z and an Up arrow is ignored; é comes as U+00E9 and is kept
// as UTF-8, in the records and in the file's name, and the summary shows it as typed.
TEST(WindowsExeConsole, TheAnswerEditorsKeysShapeTheAnswers) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
  PtySession session = StartIn(dir);
  ASSERT_TRUE(session.started()) << session.error();
  Answer(session, {"\xc3\xa9x\x7f\r", "junk\x1b"});
  ASSERT_TRUE(session.ReadUntil("D\x1b[K")) << session.output();
  ASSERT_TRUE(session.Write("INPUT.TXT\r"));
  Answer(session,
         {"R\xc3\xa9"
          "C.TXTZ\x1b[D\x1b[A\r",
          "\r", "\r", "\r"},
         2);
  EXPECT_EQ(LeaveAtTheExitPrompt(session), 0);
  EXPECT_EQ(ReadFile(dir.File("R\xc3\xa9"
                              "C.TXT")),
            "A1 \xc3\xa9"
            "621.3\r\n");
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  EXPECT_NE(session.output().find("A program sikeresen lefutott."), std::string::npos);
  EXPECT_NE(session.output().find("Feldolgozott tetelek allomanya: R\xc3\xa9"
                                  "C.TXT"),
            std::string::npos)
      << session.output();
}

// A key or Ctrl-C during a long run stops it and the exit prompt ends the program with status 2;
// recovery and a run resumed at the line it names give the records of one uninterrupted Linux
// run.
TEST(WindowsExeConsole, AKeyDuringARunStopsItAndTheRunResumesToTheRecordsOfOne) {
  const std::string input = ManyLines(300000);
  TempDir whole;
  WriteFile(whole.File("INPUT.TXT"), input);
  ASSERT_EQ(RunBinary(LinuxBinary(), whole.path(), "").status, 0);
  for (const char* key : {"x", "\x03"}) {
    SCOPED_TRACE(testing::Hex(key));
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), input);
    {
      PtySession session = StartIn(dir);
      Answer(session, {"\r", "\r", "\r", "\r", "\r", "\r"});
      ASSERT_TRUE(session.ReadUntil(kRunStarted)) << session.output();
      ASSERT_TRUE(RecordsWritten(dir));
      ASSERT_TRUE(session.Write(key));
      EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
    }
    // Stopped in a scan or between lines, whichever poll saw the key, never at the end.
    EXPECT_EQ(ReadFile(dir.File("NAPLO.TXT")).find("Nincs tobb beolvasando sor."),
              std::string::npos);
    const auto recovered = RunBinaryWith(WindowsBinary(), dir.path(), {"--recover"});
    ASSERT_EQ(recovered.status, 0) << recovered.err;
    const size_t last = recovered.out.rfind('\n', recovered.out.size() - 2) + 1;
    const std::string next = recovered.out.substr(last, recovered.out.size() - 1 - last);
    ASSERT_EQ(RunBinary(WindowsBinary(), dir.path(), Answers({"", "", "", "", "", next})).status,
              0);
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == ReadFile(whole.File("OK.TXT"))) << next;
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == ReadFile(whole.File("PROBLEMS.TXT"))) << next;
  }
}

// A key typed right after the last answer's Enter waits for the first poll, the one between lines
// after line 1 when every line before the start line is only logged: the summary names the line
// before the start line. Ctrl-C at a question ends the program before any file is made.
TEST(WindowsExeConsole, AKeyTypedAheadShowsTheLineToResumeAtAndCtrlCEndsTheDialog) {
  {
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), ManyLines(50));
    PtySession session = StartIn(dir);
    Answer(session, {"\r", "\r", "\r", "\r", "\r", "999\rq"});
    EXPECT_TRUE(
        session.ReadUntil("A program futasat megszakitottad. Az utolso feldolgozott sor "
                          "szama:  998"))
        << session.output();
    EXPECT_EQ(LeaveAtTheExitPrompt(session), 2);
  }
  {
    TempDir dir;
    PtySession session = StartIn(dir);
    Answer(session, {"\r", "IN"});
    ASSERT_TRUE(session.Write("\x03"));
    EXPECT_EQ(ExitStatus(session.Wait()), 2);
    EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
  }
}

// A value that is not ASCII, named in a usage error on the console, shows as it was typed.
TEST(WindowsExeConsole, AUsageErrorShowsANonAsciiValueAsTyped) {
  TempDir dir;
  PtySession session = StartIn(dir, {"--start=\xc3\xa9"});
  ASSERT_TRUE(session.ReadUntil("Try 'udcsplit --help' for more information.")) << session.output();
  EXPECT_EQ(ExitStatus(session.Wait()), 64);
  EXPECT_NE(session.output().find("udcsplit: option '--start' needs a whole number, not "
                                  "'\xc3\xa9'"),
            std::string::npos)
      << session.output();
}

// The console is the operator's again when the program has ended, however it ended: its input
// mode and its output mode (which the dialog's clear-screen turns to taking escape sequences)
// are those it had before.
TEST(WindowsExeConsole, TheConsoleModesAreAsBeforeAfterTheProgram) {
  struct ModesCase {
    const char* what;
    std::vector<std::string> typed;  // at the questions from the first on
    bool exitPrompt;
  };
  const ModesCase cases[] = {
      {"an answer of 0", {"0\r"}, true},
      {"a whole run", {"\r", "\r", "\r", "\r", "\r", "\r"}, true},
      {"Ctrl-C at a question", {"\r", "\x03"}, false},
  };
  for (const ModesCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
    const testing::Binary started = testing::WindowsBinaryStartedWith("--console-modes");
    PtySession session(ChildCommand{started.command, dir.path(), {}});
    ASSERT_TRUE(session.ReadUntil("modes before: ")) << session.output();
    ASSERT_TRUE(session.ReadUntil("\r")) << session.output();
    const std::string& seen = session.output();
    const size_t from = seen.find("modes before: ") + 14;
    const std::string before = seen.substr(from, seen.find('\r', from) - from);
    Answer(session, c.typed);
    if (c.exitPrompt) {
      ASSERT_TRUE(session.ReadUntil(kExitPrompt)) << session.output();
      ASSERT_TRUE(session.Write("\r"));
    }
    EXPECT_TRUE(session.ReadUntil("modes after: " + before)) << session.output();
    EXPECT_GE(ExitStatus(session.Wait()), 0);
  }
}

}  // namespace
}  // namespace udcsplit
