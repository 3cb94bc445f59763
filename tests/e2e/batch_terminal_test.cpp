// The built binary under a pseudo-terminal with options, and the escape sequences it writes for
// each TERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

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
// dialog's; the interruption lines go to the console and no exit prompt follows.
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
            "A program futasat megszakitottad. Az utolso feldolgozott sor szama:  1 \r\n"
            "Ird fel ezt a szamot! Legkozelebb a kovetkezo sorral kezdjuk a feldolgozast.\r\n"
            "A program sikeresen lefutott.\r\n"
            "Feldolgozott tetelek allomanya: OK.TXT\r\n"
            "A problematikus tetelek allomanya: PROBLEMS.TXT\r\n"
            "A naplofajl: NAPLO.TXT\r\n");
}

}  // namespace
}  // namespace udcsplit
