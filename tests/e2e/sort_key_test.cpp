// udcsplit --sort-key: the notations of the published filing order, shuffled, come back in that
// order from `LC_ALL=C sort` on their keys; the lines in and out, and a run that touches no file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/pty_session.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::Fixture;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

// The notations of the fixture (its comment lines name the sources), in its order.
std::vector<std::string> PublishedOrder() {
  std::istringstream lines(Fixture("filing_order.txt"));
  std::vector<std::string> notations;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != '#') notations.push_back(line);
  }
  return notations;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(SortKey, LcAllCSortOnTheKeysGivesThePublishedFilingOrder) {
  const std::vector<std::string> published = PublishedOrder();
  ASSERT_GE(published.size(), 40u);
  // Reversed, then every other one moved to the front: no run of the input is in order.
  std::vector<std::string> shuffled(published.rbegin(), published.rend());
  std::stable_partition(shuffled.begin(), shuffled.end(),
                        [&, k = 0](const std::string&) mutable { return k++ % 2 == 0; });
  TempDir dir;
  const auto result = RunUdcsplitWith(dir.path(), {"--sort-key"}, Joined(shuffled));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  WriteFile(dir.File("keys.txt"), result.out);
  const std::string command = "cd '" + dir.path() +
                              "' && LC_ALL=C sort -t \"$(printf '\\t')\" -k2 keys.txt | cut -f1 "
                              "> sorted.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(dir.File("sorted.txt")), Joined(published));
}

// Each line out is the notation as it came, a tab, its key and LF; CR LF and a last line without
// a line end are lines too, and no file is made.
TEST(SortKey, OneLineOutForEachLineIn) {
  TempDir dir;
  const auto result =
      RunUdcsplitWith(dir.path(), {"--sort-key"}, "621.3\r\n\n(075)\n621+622 \n94(439)\"19\"");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "621.3\t6213!C\n"
            "\t\n"
            "(075)\t!H075!C!C\n"
            "621+622 \t621!A622!C\n"
            "94(439)\"19\"\t94!I439!C!K19!C!C\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"--sort-key"}, "").out, "");
}

// On a terminal the program holds standard input in raw mode, where typed lines would never
// end: the notations must come from a pipe or a file.
TEST(SortKey, RefusesATerminal) {
  TempDir dir;
  PtySession session(ChildCommand{{UDCSPLIT_BINARY, "--sort-key"}, dir.path(), {}});
  ASSERT_TRUE(session.started()) << session.error();
  const std::optional<int> status = session.Wait();
  session.ReadToEnd();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 64) << *status;
  EXPECT_EQ(session.output(),
            "udcsplit: --sort-key reads the notations from a pipe or a file, not from the "
            "terminal: udcsplit --sort-key < FILE\r\n");
}

}  // namespace
}  // namespace udcsplit
