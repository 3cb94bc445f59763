// udcsplit.exe started as Explorer starts it for files dropped onto it: alone in a console window
// that closes when it ends. Wine gives a program started in a Linux terminal a console of its
// own, which GetConsoleProcessList counts as Windows counts Explorer's window (one process), so
// the pseudo-terminal stands for the window here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/pty_session.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FileExists;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunBinaryWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

constexpr std::string_view kExitPrompt = "Nyomj meg egy billentyut a kilepeshez!";

// `path` as Wine's Windows programs name it.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

// The dropped files' run: its exit status and what its window showed, once Enter answered its
// exit prompt.
struct Dropped {
  int status = -1;
  std::string screen;
};

Dropped Drop(const TempDir& dir, const std::vector<std::string>& files) {
  std::vector<std::string> argv = testing::WindowsBinary().command;
  for (const std::string& file : files) argv.push_back(WindowsPath(dir.File(file)));
  PtySession session(ChildCommand{argv, dir.path(), {}});
  Dropped dropped;
  EXPECT_TRUE(session.ReadUntil(kExitPrompt)) << session.output();
  EXPECT_TRUE(session.Write("\r"));
  const std::optional<int> wait = session.Wait();
  session.ReadToEnd();
  dropped.screen = session.output();
  if (wait && WIFEXITED(*wait)) dropped.status = WEXITSTATUS(*wait);
  return dropped;
}

// One file: the batch run of it, its outputs beside it (not in the folder the program started
// in), and the exit prompt after its summary.
TEST(WindowsExeDroppedFile, OneFileRunsWithItsOutputsBesideItAndWaitsAtTheEnd) {
  const std::string input = "A1 621.3(075)\r\nA2 94(439)\"1945/1956\"\r\n";
  TempDir linux;
  WriteFile(linux.File("export.txt"), input);
  ASSERT_EQ(RunBinaryWith(testing::LinuxBinary(), linux.path(), {"export.txt"}).status, 0);

  TempDir dir;
  std::filesystem::create_directories(dir.File("catalogue"));
  WriteFile(dir.File("catalogue/export.txt"), input);
  const Dropped dropped = Drop(dir, {"catalogue/export.txt"});
  EXPECT_EQ(dropped.status, 0) << dropped.screen;
  EXPECT_EQ(ReadFile(dir.File("catalogue/OK.TXT")), ReadFile(linux.File("OK.TXT")));
  EXPECT_EQ(ReadFile(dir.File("catalogue/PROBLEMS.TXT")), ReadFile(linux.File("PROBLEMS.TXT")));
  EXPECT_TRUE(FileExists(dir.File("catalogue/NAPLO.TXT")));
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
}

// Every other end waits too: a run-time error, and two files, which the window says it takes
// one at a time.
TEST(WindowsExeDroppedFile, AnErrorAndTwoFilesAreShownUntilAKey) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    int status;
    const char* shown;
  } kCases[] = {
      {"a line shorter than its id", {"short.txt"}, 1, "Hiba! Szama: 5"},
      {"two files",
       {"export.txt", "short.txt"},
       64,
       "udcsplit: 2 files were dropped onto udcsplit.exe: drop one input file at a time."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("export.txt"), "A1 621.3\r\n");
    WriteFile(dir.File("short.txt"), "00000001 621.3\r\n0002\r\n");
    const Dropped dropped = Drop(dir, c.files);
    EXPECT_EQ(dropped.status, c.status) << dropped.screen;
    EXPECT_NE(dropped.screen.find(c.shown), std::string::npos) << dropped.screen;
  }
}

}  // namespace
}  // namespace udcsplit
