// udcsplit.exe in a console whose code page is not UTF-8 (852, a Hungarian console's), with the
// Hungarian texts: what it writes into files is the UTF-8 of Linux, since only the console's own
// text is given in its code page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/pty_session.h"
#include "support/windows_binary.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ReadFile;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

// The rows of the page that differ from run to run of one input.
std::string Masked(const std::string& page) {
  static const std::regex kVarying("id=\"detail-(started|duration)\">[^<]*");
  return std::regex_replace(page, kVarying, "id=\"detail-$1\">*");
}

TEST(WindowsExeCodePage, AReportMadeInAHungarianConsoleIsTheUtf8PageOfLinux) {
  const std::string input =
      ReadFile(std::string(UDCSPLIT_FIXTURES) + "/mixed_notations/setup/INPUT.TXT");
  const std::vector<std::string> arguments = {"-q", "--jobs=1", "--report=r.html", "INPUT.TXT"};

  TempDir linux;
  WriteFile(linux.File("INPUT.TXT"), input);
  const auto linuxRun = testing::RunUdcsplitWith(
      linux.path(), arguments, "",
      {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "hu"}, {"TEXTDOMAINDIR", UDCSPLIT_LOCALE_DIR}});
  ASSERT_EQ(linuxRun.status, 0) << linuxRun.err;
  const std::string linuxPage = ReadFile(linux.File("r.html"));
  ASSERT_NE(linuxPage.find("<title>ETO-jelzetek bont\xC3\xA1sa"), std::string::npos)
      << "the Hungarian texts";

  TempDir windows;
  WriteFile(windows.File("INPUT.TXT"), input);
  std::vector<std::string> command = testing::WindowsBinaryStartedWith("--code-page=852").command;
  command.insert(command.end(), arguments.begin(), arguments.end());
  PtySession session(ChildCommand{command, windows.path(), {{"LANGUAGE", "hu"}}});
  ASSERT_TRUE(session.started()) << session.error();
  session.ReadToEnd();
  const std::optional<int> wait = session.Wait();
  ASSERT_TRUE(wait.has_value());
  ASSERT_TRUE(WIFEXITED(*wait));
  ASSERT_EQ(WEXITSTATUS(*wait), 0) << session.output();
  EXPECT_EQ(Masked(ReadFile(windows.File("r.html"))), Masked(linuxPage));
}

}  // namespace
}  // namespace udcsplit
