// The built binary under a pseudo-terminal with options, and the escape sequences it writes for
// each TERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/binary_runner.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

using namespace std::chrono_literals;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

int ExitStatus(const std::optional<int>& wait) {
  if (!wait) return -1;
  return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : 128 + WTERMSIG(*wait);
}

// The dialog clears the screen only for a terminal that TERM names and that is not "dumb".
TEST(TermVariable, DecidesWhetherTheDialogClearsTheScreen) {
  const std::pair<std::string, bool> cases[] = {{"xterm", true}, {"dumb", false}, {"", false}};
  for (const auto& [term, clears] : cases) {
    SCOPED_TRACE("TERM=" + term);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
    PtySession session(ChildCommand{{UDCSPLIT_BINARY}, dir.path(), {{"TERM", term}}});
    ASSERT_TRUE(session.ReadUntil("Prefixum? (Javasolt karakter: %)  ")) << session.output();
    ASSERT_TRUE(session.Write("0\r"));
    ASSERT_TRUE(session.ReadUntil("Nyomj meg egy billentyut a kilepeshez!"));
    ASSERT_TRUE(session.Write("\r"));
    EXPECT_EQ(ExitStatus(session.Wait()), 2);
    session.ReadToEnd();
    EXPECT_EQ(session.output().find(kClearScreen) != std::string::npos, clears);
    if (!clears) {
      EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
    }
  }
}

// An input file that is a named pipe: the run reads what the test writes, when it writes it.
class SlowInput {
 public:
  explicit SlowInput(const std::string& path) : path_(path) { mkfifo(path.c_str(), 0600); }
  ~SlowInput() { Close(); }
  SlowInput(const SlowInput&) = delete;
  SlowInput& operator=(const SlowInput&) = delete;

  // Waits until the program has opened the pipe for reading.
  bool Open() {
    for (int i = 0; i < 1000 && fd_ < 0; ++i) {
      fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0) std::this_thread::sleep_for(10ms);
    }
    return fd_ >= 0;
  }
  bool Write(std::string_view bytes) {
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// With a terminal on standard input, a key stops a batch run between lines as it stops the
// dialog's; the interruption lines go to the console and no exit prompt follows. Stopped while
// it passes over the lines before its start line, it names the line before the start line.
TEST(BatchInTerminal, AKeyStopsTheRunBetweenLines) {
  TempDir dir;
  SlowInput input(dir.File("INPUT.TXT"));
  PtySession session(ChildCommand{{UDCSPLIT_BINARY, "-s", "9"}, dir.path(), {}});
  ASSERT_TRUE(session.started()) << session.error();
  ASSERT_TRUE(input.Open());
  ASSERT_TRUE(session.Write("x"));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(input.Write("A1 621.3\r\nA2 621.3\r\n"));
  EXPECT_EQ(ExitStatus(session.Wait(20000ms)), 2);
  session.ReadToEnd();
  EXPECT_EQ(session.output(),
            "A program futasat megszakitottad. Az utolso feldolgozott sor szama:  8 \r\n"
            "Ird fel ezt a szamot! Legkozelebb a kovetkezo sorral kezdjuk a feldolgozast.\r\n"
            "A program sikeresen lefutott.\r\n"
            "Feldolgozott tetelek allomanya: OK.TXT\r\n"
            "A problematikus tetelek allomanya: PROBLEMS.TXT\r\n"
            "A naplofajl: NAPLO.TXT\r\n");
}

constexpr std::string_view kSummary =
    "A program sikeresen lefutott.\r\n"
    "Feldolgozott tetelek allomanya: OK.TXT\r\n"
    "A problematikus tetelek allomanya: PROBLEMS.TXT\r\n"
    "A naplofajl: NAPLO.TXT\r\n";

// Feeds a run for a little over `seconds`, a line at a time, then ends its input.
void FeedSlowly(SlowInput& input, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int i = 1; std::chrono::steady_clock::now() < end; ++i) {
    ASSERT_TRUE(input.Write("A" + std::to_string(i) + " 621.3\r\n"));
    std::this_thread::sleep_for(20ms);
  }
  input.Close();
}

// Started in the background of a shell with job control, a batch run leaves the terminal alone
// (taking it into raw mode from there would stop the program) and runs to its end.
TEST(BatchInTerminal, RunsInTheBackgroundOfAShell) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
  PtySession session(
      ChildCommand{{"/bin/sh", "-c", "set -m; \"$0\" -q INPUT.TXT & wait $!; echo \"status=$?\"",
                    UDCSPLIT_BINARY},
                   dir.path(),
                   {}});
  ASSERT_TRUE(session.started()) << session.error();
  EXPECT_TRUE(session.ReadUntil("status=0", 5000ms)) << session.output();
  EXPECT_EQ(udcsplit::testing::ReadFile(dir.File("OK.TXT")), "A1 %621.3\r\n");
}

// A run that takes longer than a second shows the progress line on the terminal, rewritten in
// place, and erases it before the summary.
TEST(ProgressLine, ShowsOnATerminalAndIsErasedBeforeTheSummary) {
  TempDir dir;
  SlowInput input(dir.File("INPUT.TXT"));
  PtySession session(ChildCommand{{UDCSPLIT_BINARY, "INPUT.TXT"}, dir.path(), {{"TERM", "xterm"}}});
  ASSERT_TRUE(input.Open());
  ASSERT_NO_FATAL_FAILURE(FeedSlowly(input, 1.8));
  EXPECT_EQ(ExitStatus(session.Wait(20000ms)), 0);
  session.ReadToEnd();
  const std::string& out = session.output();
  const std::regex kLine("\r[0-9]+ lines read, [0-9]+ lines/s\x1b\\[K");
  const auto lines =
      std::distance(std::sregex_iterator(out.begin(), out.end(), kLine), std::sregex_iterator());
  EXPECT_GE(lines, 1) << out;
  EXPECT_LE(lines, 5) << out;  // at most four a second, the first after one
  EXPECT_TRUE(out.ends_with("\r\x1b[K" + std::string(kSummary))) << out;
  EXPECT_TRUE(out.starts_with("\r")) << out;  // nothing before the first second
}

// In a terminal narrower than the line, every line is cut to leave the last column free: one that
// wrapped would leave a stale row behind at every change.
TEST(ProgressLine, FitsATerminalNarrowerThanItsText) {
  TempDir dir;
  SlowInput input(dir.File("INPUT.TXT"));
  PtySession session(ChildCommand{{UDCSPLIT_BINARY, "INPUT.TXT"}, dir.path(), {{"TERM", "xterm"}}});
  ASSERT_TRUE(session.Resize(20));
  ASSERT_TRUE(input.Open());
  ASSERT_NO_FATAL_FAILURE(FeedSlowly(input, 1.8));
  EXPECT_EQ(ExitStatus(session.Wait(20000ms)), 0);
  session.ReadToEnd();
  const std::string& out = session.output();
  const std::regex kLine("\r([^\r\x1b]*)\x1b\\[K");
  int lines = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), kLine); it != std::sregex_iterator();
       ++it) {
    if ((*it)[1].length() == 0) continue;  // the erasing
    ++lines;
    EXPECT_LE((*it)[1].length(), 19) << (*it)[1].str();
  }
  EXPECT_GE(lines, 1) << out;
}

// No progress line in a pipe, with --quiet or --no-progress, or for TERM=dumb.
TEST(ProgressLine, IsAbsentWhenPipedQuietTurnedOffOrDumb) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string term;
    bool pipe;
  };
  const Case cases[] = {
      {"piped", {"INPUT.TXT"}, "xterm", true},
      {"--quiet", {"-q"}, "xterm", false},
      {"--no-progress", {"--no-progress"}, "xterm", false},
      {"TERM=dumb", {"INPUT.TXT"}, "dumb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SlowInput input(dir.File("INPUT.TXT"));
    std::vector<std::string> argv{UDCSPLIT_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ChildCommand command{argv, dir.path(), {{"TERM", c.term}}};
    std::unique_ptr<ChildSession> session;
    if (c.pipe) {
      // Standard error into the same pipe as standard output.
      ChildCommand viaShell{{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", argv[0], argv[1]},
                            dir.path(),
                            {{"TERM", c.term}}};
      session = std::make_unique<PipeSession>(viaShell);
    } else {
      session = std::make_unique<PtySession>(command);
    }
    ASSERT_TRUE(input.Open());
    ASSERT_NO_FATAL_FAILURE(FeedSlowly(input, 1.3));
    EXPECT_EQ(ExitStatus(session->Wait(20000ms)), 0);
    session->ReadToEnd();
    EXPECT_EQ(session->output().find("lines read"), std::string::npos) << session->output();
    EXPECT_EQ(session->output().find('\x1b'), std::string::npos) << session->output();
  }
}

}  // namespace
}  // namespace udcsplit
