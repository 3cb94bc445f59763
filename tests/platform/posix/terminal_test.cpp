// The console through a real pseudo-terminal and through pipes. Each test forks a child that
// builds a SystemConsole on its standard descriptors, runs a little script and reports what it
// saw on its output; the test compares the whole output byte for byte.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "support/hex.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

using udcsplit::testing::Hex;

using namespace std::string_view_literals;

// Drives SystemConsole in child processes and checks the exact bytes, the exit status and, on a
// terminal, the settings left behind. Parent and child keep in step through the output: the parent
// waits for READY or for a bracketed report before it types or sends a signal. A report carries
// the line or key in hex, so control bytes can be compared too. Small exit codes such as 2 and 3
// tell which precondition failed inside a child. The last tests run real programs through the same
// session classes.
const char* OutcomeName(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kEnter:
      return "enter";
    case ReadOutcome::kInterrupt:
      return "interrupt";
    case ReadOutcome::kSignal:
      return "signal";
  }
  // Keeps the report readable if the value is none of the three outcomes.
  return "?";
}

// "[enter 616263 0]": the outcome, the line in hex and the pending signal.
void ReportLine(SystemConsole& console, ReadOutcome outcome, const std::string& line) {
  console.Write(std::string("[") + OutcomeName(outcome) + " " + Hex(line) + " " +
                std::to_string(console.PendingSignal()) + "]");
  console.EndLine();
}

// There is no Flush after READY: the parent types only once it has seen that text, so it has to be
// out by the time ReadLine waits.
int ReadLines(int count) {
  SystemConsole console;
  console.Write("READY");
  console.EndLine();
  for (int i = 0; i < count; ++i) {
    std::string line;
    const ReadOutcome outcome = console.ReadLine(line);
    ReportLine(console, outcome, line);
  }
  return 0;
}

// Waits until a key can be read without taking it (a test child may poll its terminal).
bool WaitForTypedKey() {
  // The byte stays in the kernel's queue for the console to read. After 10000 ms without input
  // poll returns 0, and on an error -1; both give false.
  struct pollfd fd = {0, POLLIN, 0};
  return poll(&fd, 1, 10000) == 1;
}

// Spins on the hot-path check, as a character scan does; false after a generous time.
bool SpinUntilAttention(const Console& console) {
  // The steady clock is immune to changes of the system time. The deadline turns a flag that never
  // rises into an exit code instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!console.Attention()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
  }
  return true;
}

// "[key 1b5b41 0]": whether TakeKey took a key, its bytes and the attention flag after it
// (only when nothing else may raise it meanwhile).
void ReportKey(SystemConsole& console, bool withAttention = true) {
  std::string key;
  // The key is taken before the flag is read, so " 0" proves that taking it lowered the flag. A
  // pending SIGTERM keeps it raised, which gives "[none  1]".
  const bool taken = console.TakeKey(key);
  std::string attention;
  if (withAttention) {
    attention = console.Attention() ? " 1" : " 0";
  }
  console.Write(std::string("[") + (taken ? "key " : "none ") + Hex(key) + attention + "]");
  console.EndLine();
  // The parent waits for this report before its next step, so it can't stay in a buffer.
  console.Flush();
}

// A missing status and a child killed by a signal both count as failure. WEXITSTATUS has a meaning
// only once WIFEXITED holds, so the order of the tests matters.
bool ExitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// Going field by field lets a failure name the flag word or control character that differs. Line
// speeds are not compared.
void ExpectSameSettings(const struct termios& actual, const struct termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag);
  EXPECT_EQ(actual.c_oflag, expected.c_oflag);
  EXPECT_EQ(actual.c_cflag, expected.c_cflag);
  EXPECT_EQ(actual.c_lflag, expected.c_lflag);
  for (size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "c_cc " << i;
  }
}

// The console ends a line with "\n"; the terminal's output processing adds the "\r", which is why
// the piped tests expect "READY\n".
constexpr std::string_view kReady = "READY\r\n";

// ---------------------------------------------------------------------------------------------
// Terminal mode

struct EditCase {
  std::string_view typed;
  std::string_view echo;  // what the terminal shows, output processing included
  std::string_view report;
};

// These strings must stay above kEditCases, whose string_views point into them. Objects at
// namespace scope in one file are built in order of definition, so the text exists by the time the
// table refers to it.
const std::string kLong300(300, 'a');
const std::string kLong254(254, 'a');
const std::string kLong255(255, 'a');
// Of the 300 letters 255 are stored and echoed, and 45 are dropped silently. The delete then
// removes the 255th, not a dropped one, and b takes its place: 254 times a, then b.
const std::string kTypedPastCap = kLong300 + "\x7f" + "b\r";
const std::string kEchoPastCap = kLong255 + "\b \bb\r\n";
const std::string kReportPastCap = "[enter " + Hex(kLong254 + "b") + " 0]";

// Delete, backspace and both forms of the left arrow erase one character, shown as "\b \b"; on an
// empty line they show nothing. Other sequences are swallowed whole, and an ESC before an ordinary
// letter clears the line and keeps the letter. Of the control bytes 0x01, 0x1a and tab only the
// tab is stored. Literals such as "\x7f" "c" are split because a hex escape would otherwise take
// the c as another digit.
const EditCase kEditCases[] = {
    {"abc\r", "abc\r\n", "[enter 616263 0]"},
    {"abc\n", "abc\r\n", "[enter 616263 0]"},
    {"abd\x7f"
     "c\r",
     "abd\b \bc\r\n", "[enter 616263 0]"},
    {"abd\bc\r", "abd\b \bc\r\n", "[enter 616263 0]"},
    {"abd\x1b[Dc\r", "abd\b \bc\r\n", "[enter 616263 0]"},
    {"abd\x1bODc\r", "abd\b \bc\r\n", "[enter 616263 0]"},
    {"\x7f\x1b[Da\r", "a\r\n", "[enter 61 0]"},
    {"ab\x1b[Ac\r", "abc\r\n", "[enter 616263 0]"},
    {"ab\x1b[1;5Dc\r", "abc\r\n", "[enter 616263 0]"},
    {"xyz\x1b"
     "ab\r",
     "xyz\b \b\b \b\b \bab\r\n", "[enter 6162 0]"},
    {"a\x01\x1a\tb\r", "a\tb\r\n", "[enter 610962 0]"},
    {"\xc3\xa9\r", "\xc3\xa9\r\n", "[enter c3a9 0]"},
    {"\r", "\r\n", "[enter  0]"},
    {"ab\x03", "ab", "[interrupt 6162 0]"},
    {kTypedPastCap, kEchoPastCap, kReportPastCap},
};

TEST(TerminalTest, EditsTheAnswerLine) {
  for (const EditCase& c : kEditCases) {
    // A new child for each row, so no typed text or setting carries over from the row before.
    PtySession session([] { return ReadLines(1); });
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.ReadUntil(kReady)) << session.output();
    ASSERT_TRUE(session.Write(c.typed));
    ASSERT_TRUE(session.ReadToEnd()) << "typed " << Hex(c.typed);
    EXPECT_EQ(session.output(),
              std::string(kReady) + std::string(c.echo) + std::string(c.report) + "\r\n")
        << "typed " << Hex(c.typed);
    EXPECT_TRUE(ExitedWith(session.Wait(), 0)) << "typed " << Hex(c.typed);
  }
}

TEST(TerminalTest, ALoneEscClearsTheLineAfterAShortWait) {
  PtySession session([] { return ReadLines(1); });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil(kReady));
  ASSERT_TRUE(session.Write("ab\x1b"));
  // No byte follows the ESC: the erasing shows that it was taken as Esc, not as a sequence.
  ASSERT_TRUE(session.ReadUntil("ab\b \b\b \b")) << Hex(session.output());
  // Coming after the wait, these bytes are plain text, 5b44 in hex. Were the ESC still held back,
  // they would complete a left arrow.
  ASSERT_TRUE(session.Write("[D\r"));
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(), std::string(kReady) + "ab\b \b\b \b[D\r\n[enter 5b44 0]\r\n");
}

TEST(TerminalTest, SetsRawModeAndRestoresTheSettings) {
  PtySession session([]() -> int {
    {
      SystemConsole console;
      console.ClearScreen();
      console.Write("READY");
      console.EndLine();
      std::string line;
      // Blocks until the parent sends Enter, which gives it time to read the settings while the
      // console exists.
      console.ReadLine(line);
    }
    // Written straight to the descriptor, since the console is gone. DONE tells the parent that
    // the destructor has finished.
    if (write(1, "DONE\n", 5) != 5) {
      return 2;
    }
    // The child stays alive, so the settings compared at the end are the destructor's work and not
    // an effect of the process ending.
    for (;;) {
      pause();
    }
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil(kReady));
  const struct termios raw = session.Settings();
  // Without ICANON and ECHO the console gets each key at once and does the echo itself. Without
  // ISIG Ctrl-C arrives as byte 03 instead of raising SIGINT.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
  EXPECT_EQ(raw.c_iflag & IXON, 0U);
  // Output processing has to stay on, or "\n" would no longer return to the first column.
  EXPECT_NE(raw.c_oflag & OPOST, 0U);
  // With VMIN 1 and VTIME 0 a read blocks until at least one byte is there, with no time limit.
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  ASSERT_TRUE(session.Write("x\r"));
  ASSERT_TRUE(session.ReadUntil("DONE\r\n"));
  EXPECT_EQ(session.output(), "\x1b[H\x1b[2JREADY\r\nx\r\nDONE\r\n");
  ExpectSameSettings(session.Settings(), session.initialSettings());
}

// The piped signal test uses these rows too, but reads only the number and the report.
struct SignalCase {
  int signalNumber;
  std::string_view report;
  bool restoredAtOnce;  // by the handler, while the console still exists
};

// SIGINT acts like a typed Ctrl-C: it leaves no pending signal and the terminal stays raw. SIGTERM
// and SIGHUP stay pending under their numbers. The two spaces in a report enclose the empty line.
const SignalCase kSignalCases[] = {
    {SIGINT, "[interrupt  0]", false},
    {SIGTERM, "[signal  15]", true},
    {SIGHUP, "[signal  1]", true},
};

TEST(TerminalTest, SignalsEndTheAnswerLine) {
  for (const SignalCase& c : kSignalCases) {
    PtySession session([]() -> int {
      SystemConsole console;
      console.Write("READY");
      console.EndLine();
      std::string line;
      // The order in which the arguments are evaluated doesn't matter, because line is passed by
      // reference: ReportLine sees what ReadLine stored. Passing it by value would break that.
      ReportLine(console, console.ReadLine(line), line);
      // Nothing after this would send the report, as the child only sleeps from here on.
      console.Flush();
      for (;;) {
        pause();  // keeps the console: only the handler may have restored the terminal
      }
    });
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.ReadUntil(kReady));
    ASSERT_TRUE(session.Signal(c.signalNumber));
    ASSERT_TRUE(session.ReadUntil("]\r\n")) << "signal " << c.signalNumber;
    EXPECT_EQ(session.output(), std::string(kReady) + std::string(c.report) + "\r\n")
        << "signal " << c.signalNumber;
    const struct termios now = session.Settings();
    if (c.restoredAtOnce) {
      ExpectSameSettings(now, session.initialSettings());
    } else {
      EXPECT_EQ(now.c_lflag & ICANON, 0U) << "signal " << c.signalNumber;
    }
  }
}

TEST(TerminalTest, AKeyTypedAfterTheEnterIsSeenByTheFirstPoll) {
  PtySession session([] {
    SystemConsole console;
    console.Write("READY");
    console.EndLine();
    std::string line;
    ReportLine(console, console.ReadLine(line), line);
    // Makes sure X has arrived before the polls start. It also requires ReadLine to stop at the
    // Enter: had it read X ahead, this wait would time out and the child would exit with 2.
    if (!WaitForTypedKey()) {
      return 2;
    }
    console.StartKeyPolls();
    // Asked once, without spinning, since a key that was already waiting must show in the very
    // first check.
    console.Write(console.Attention() ? "attention" : "no attention");
    console.EndLine();
    ReportKey(console);
    console.StopKeyPolls();
    return 0;
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil(kReady));
  ASSERT_TRUE(session.Write("abc\rX"));
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(),
            std::string(kReady) + "abc\r\n[enter 616263 0]\r\nattention\r\n[key 58 0]\r\n");
  EXPECT_TRUE(ExitedWith(session.Wait(), 0));
}

TEST(TerminalTest, KeyPollsSeeKeysAndSignals) {
  PtySession session([] {
    SystemConsole console;
    console.StartKeyPolls();
    // Nothing has been typed yet, so a flag raised here replaces READY and the parent's first wait
    // fails.
    console.Write(console.Attention() ? "attention" : "READY");
    console.EndLine();
    console.Flush();
    // The four rounds take q, a six-byte key sequence, SIGINT delivered as key 03, and SIGTERM,
    // which gives no key.
    for (int round = 0; round < 4; ++round) {
      if (!SpinUntilAttention(console)) {
        return 2;
      }
      ReportKey(console);
    }
    console.Write("signal " + std::to_string(console.PendingSignal()));
    console.EndLine();
    console.StopKeyPolls();
    // The second call checks that stopping polls that are already stopped changes nothing.
    console.StopKeyPolls();
    return 0;
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil(kReady)) << session.output();
  ASSERT_TRUE(session.Write("q"));
  // Waiting for each report before the next event keeps two events from falling into one round.
  ASSERT_TRUE(session.ReadUntil("[key 71 0]\r\n")) << session.output();
  ASSERT_TRUE(session.Write("\x1b[1;5D"));
  ASSERT_TRUE(session.ReadUntil("[key 1b5b313b3544 0]\r\n")) << session.output();
  ASSERT_TRUE(session.Signal(SIGINT));
  ASSERT_TRUE(session.ReadUntil("[key 03 0]\r\n")) << session.output();
  ASSERT_TRUE(session.Signal(SIGTERM));
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(), std::string(kReady) +
                                  "[key 71 0]\r\n[key 1b5b313b3544 0]\r\n[key 03 0]\r\n"
                                  "[none  1]\r\nsignal 15\r\n");
  EXPECT_TRUE(ExitedWith(session.Wait(), 0));
  ExpectSameSettings(session.Settings(), session.initialSettings());
}

TEST(TerminalTest, KeyPollsLeaveTheNextKeysForTheAnswerLine) {
  PtySession session([] {
    SystemConsole console;
    console.Write("READY");
    console.EndLine();
    console.Flush();
    if (!WaitForTypedKey()) {
      return 2;
    }
    console.StartKeyPolls();
    // The flag is left out because the "no" and Enter still waiting may raise it again at any
    // moment.
    ReportKey(console, false);
    console.StopKeyPolls();
    std::string line;
    ReportLine(console, console.ReadLine(line), line);
    return 0;
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil(kReady));
  ASSERT_TRUE(session.Write("\x1b[Ano\r"));
  ASSERT_TRUE(session.ReadToEnd());
  // Only the three bytes of the arrow key were taken; the rest reached ReadLine and was echoed as
  // usual.
  EXPECT_EQ(session.output(), std::string(kReady) + "[key 1b5b41]\r\nno\r\n[enter 6e6f 0]\r\n");
}

// ---------------------------------------------------------------------------------------------
// Piped mode

struct PipedCase {
  std::string_view input;
  std::string answers;  // the reports of three answer lines
};

// A piped ReadLine echoes no text but still ends the row, hence the "\n" before each report: "one"
// gives "\n[enter 6f6e65 0]\n".
std::string Answers(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += "\n[enter " + Hex(line) + " 0]\n";
  }
  return text;
}

// The first 255 bytes are kept and the other 45 dropped up to the line feed, so the second answer
// is "next" and not the remaining x's.
const std::string kPiped300 = std::string(300, 'x') + "\nnext\n";
// On either side of the limit, with 255 or 256 letters before the "\r\n", the answer is 255 x's
// and nothing spills into the next one.
const std::string kPiped255Cr = std::string(255, 'x') + "\r\n";
const std::string kPiped256Cr = std::string(256, 'x') + "\r\n";
const std::string kX255(255, 'x');

// Just one CR before the LF belongs to the line end, so "a\rb\r\r\n" keeps its second CR. Bytes
// that edit or interrupt on a terminal are plain data here. Reading past the end gives empty
// answers with the outcome enter. The sv suffix keeps the NUL from cutting the text short.
const PipedCase kPipedCases[] = {
    {"one\ntwo\n", Answers({"one", "two", ""})},
    {"one\r\ntwo\r\n", Answers({"one", "two", ""})},
    {"a\rb\r\r\n\r\n", Answers({"a\rb\r", "", ""})},
    {"last", Answers({"last", "", ""})},
    {"", Answers({"", "", ""})},
    {"\n\n", Answers({"", "", ""})},
    {"a\0b\xff\n"sv, Answers({"a\0b\xff"sv, "", ""})},
    {"ab\x1b[D\x7f\x03\n", Answers({"ab\x1b[D\x7f\x03", "", ""})},
    {kPiped300, Answers({kX255, "next", ""})},
    {kPiped255Cr, Answers({kX255, "", ""})},
    {kPiped256Cr, Answers({kX255, "", ""})},
};

int ReadThreePipedLines() {
  SystemConsole console;
  if (console.terminal()) {
    return 3;
  }
  // Must write nothing in piped mode; an escape sequence would show up in front of the first
  // answer.
  console.ClearScreen();
  for (int i = 0; i < 3; ++i) {
    std::string line;
    const ReadOutcome outcome = console.ReadLine(line);
    ReportLine(console, outcome, line);
  }
  return 0;
}

TEST(TerminalPipedTest, ReadsPlainLinesWithoutEcho) {
  for (const PipedCase& c : kPipedCases) {
    PipeSession session(ReadThreePipedLines);
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.Write(c.input));
    // Gives the child its end of input, which the rows with fewer than three lines rely on.
    session.CloseInput();
    ASSERT_TRUE(session.ReadToEnd()) << "input " << Hex(c.input);
    EXPECT_EQ(session.output(), c.answers) << "input " << Hex(c.input);
    EXPECT_TRUE(ExitedWith(session.Wait(), 0)) << "input " << Hex(c.input);
  }
}

TEST(TerminalPipedTest, SignalsEndTheAnswerLine) {
  for (const SignalCase& c : kSignalCases) {
    PipeSession session([] {
      SystemConsole console;
      console.Write("READY");
      console.EndLine();
      std::string line;
      ReportLine(console, console.ReadLine(line), line);
      return 0;
    });
    ASSERT_TRUE(session.started()) << session.error();
    ASSERT_TRUE(session.ReadUntil("READY\n"));
    ASSERT_TRUE(session.Signal(c.signalNumber));
    ASSERT_TRUE(session.ReadToEnd()) << "signal " << c.signalNumber;
    // Unlike after an Enter, no line end comes before the report when a signal ends the read.
    EXPECT_EQ(session.output(), "READY\n" + std::string(c.report) + "\n")
        << "signal " << c.signalNumber;
    EXPECT_TRUE(ExitedWith(session.Wait(), 0)) << "signal " << c.signalNumber;
  }
}

TEST(TerminalPipedTest, KeyPollsSeeOnlySigint) {
  PipeSession session([] {
    SystemConsole console;
    console.StartKeyPolls();
    // The input is known to be there before the flag is checked, so a lowered flag means that
    // piped bytes are ignored, not that they are late.
    if (!WaitForTypedKey()) {
      return 2;
    }
    console.Write(console.Attention() ? "attention" : "READY");
    console.EndLine();
    ReportKey(console);
    if (!SpinUntilAttention(console)) {
      return 2;
    }
    ReportKey(console);
    console.StopKeyPolls();
    std::string line;
    // The polls must have left "abc" unread, as this line still receives it whole.
    ReportLine(console, console.ReadLine(line), line);
    return 0;
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.Write("abc\n"));
  ASSERT_TRUE(session.ReadUntil("[none  0]\n")) << session.output();
  // Sent only after the first report, so that the earlier check can't see this signal.
  ASSERT_TRUE(session.Signal(SIGINT));
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(), "READY\n[none  0]\n[key 03 0]\n\n[enter 616263 0]\n");
  EXPECT_TRUE(ExitedWith(session.Wait(), 0));
}

TEST(TerminalPipedTest, WritesNoEscapesToATerminalAndLeavesItsSettings) {
  PtySession session([]() -> int {
    int answers[2];
    if (pipe(answers) != 0 || write(answers[1], "abc\n", 4) != 4) {
      return 2;
    }
    // With the writing end closed, the pipe holds "abc\n" and then its end.
    close(answers[1]);
    // Only the input is a pipe, while the output is the terminal. That alone must select piped
    // mode: no escapes, no echo and no change of settings.
    SystemConsole console(answers[0], 1);
    console.ClearScreen();
    std::string line;
    ReportLine(console, console.ReadLine(line), line);
    console.Flush();
    for (;;) {
      pause();
    }
  });
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadUntil("]\r\n"));
  EXPECT_EQ(session.output(), "\r\n[enter 616263 0]\r\n");
  ExpectSameSettings(session.Settings(), session.initialSettings());
}

TEST(TerminalPipedTest, AClosedOutputIsIgnored) {
  PipeSession session([] {
    int output[2];
    if (pipe(output) != 0) {
      return 2;
    }
    // With no reader left, each write to the pipe fails with EPIPE and raises SIGPIPE, whose
    // default action would kill the child.
    close(output[0]);
    {
      SystemConsole console(0, output[1]);
      console.Write(std::string(100000, 'x'));
      console.EndLine();
      console.Flush();
      std::string line;
      console.ReadLine(line);
    }
    // Reached only if the writes, the read and the destructor all came through, so exit code 7
    // stands for survival.
    return 7;
  });
  ASSERT_TRUE(session.started()) << session.error();
  // The child's ReadLine needs this end of input to return.
  session.CloseInput();
  EXPECT_TRUE(ExitedWith(session.Wait(), 7));
}

// ---------------------------------------------------------------------------------------------
// The session helper with programs, as the end-to-end tests use it

TEST(PtySessionTest, ExecsAProgramInItsWorkingDirectoryOnATerminal) {
  // The three parts are the arguments, the working directory and the added environment, and the
  // script prints evidence of each. "tty -s" prints nothing itself and succeeds only when standard
  // input is a terminal.
  const ChildCommand command{{"sh", "-c", "pwd; echo \"$UDCSPLIT_PROBE\"; tty -s && echo tty"},
                             "/",
                             {{"UDCSPLIT_PROBE", "probe"}}};
  PtySession session(command);
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(), "/\r\nprobe\r\ntty\r\n");
  EXPECT_TRUE(ExitedWith(session.Wait(), 0));
}

TEST(PtySessionTest, PipesInputToAProgramAndSeesItsEnd) {
  PipeSession session(ChildCommand{{"cat"}, "", {}});
  ASSERT_TRUE(session.started()) << session.error();
  // The missing line feed after "two" shows that the session passes bytes on as they are.
  ASSERT_TRUE(session.Write("one\ntwo"));
  session.CloseInput();
  ASSERT_TRUE(session.ReadToEnd());
  EXPECT_EQ(session.output(), "one\ntwo");
  EXPECT_TRUE(ExitedWith(session.Wait(), 0));

  PipeSession missing(ChildCommand{{"/nonexistent/udcsplit-probe"}, "", {}});
  // Starting succeeds even though the program doesn't exist; the failed exec shows only in the
  // child's exit code 127, the one shells use for a command not found.
  ASSERT_TRUE(missing.started()) << missing.error();
  EXPECT_TRUE(ExitedWith(missing.Wait(), 127));
}

}  // namespace
}  // namespace udcsplit
