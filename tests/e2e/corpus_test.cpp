// The catalogue notations of the shared corpus (typographic quotes, stray spaces and typing
// errors included) through the built binary: the run ends normally, every line is read and
// logged, and every record carries its line's item id and stands in the log after its writer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/analysis_harness.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FileExists;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::SplitLines;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

TEST(Corpus, EveryCatalogueNotationRunsThrough) {
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  // One line per notation, with item ids of one width: "00001 " and so on.
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  std::string line;
  std::string input;
  std::vector<std::string> ids;
  while (std::getline(corpus, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    char id[16];
    std::snprintf(id, sizeof id, "%05zu ", ids.size() + 1);
    ids.emplace_back(id);
    input += id + line.substr(tab + 1) + "\r\n";
  }
  ASSERT_GT(ids.size(), 6000u);
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), input);
  const auto result = RunUdcsplit(dir.path(), "");
  ASSERT_EQ(result.status, 0) << result.console;

  const std::vector<std::string> log = SplitLines(ReadFile(dir.File("NAPLO.TXT")));
  ASSERT_EQ(log.back(), "Nincs tobb beolvasando sor.");
  std::vector<std::string> ok;
  std::vector<std::string> problems;
  size_t blocks = 0;
  std::string itemId;
  for (size_t i = 2; i < log.size(); ++i) {
    if (log[i] == "   " && i + 1 < log.size() && log[i + 1].rfind("Sor szama: ", 0) == 0) {
      ASSERT_EQ(log[i + 1], "Sor szama:  " + std::to_string(blocks + 1) + " ");
      itemId = ids[blocks++];
      i += 3;
      continue;
    }
    const bool processed = log[i] == "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
    if (!processed && log[i] != "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ") {
      continue;
    }
    const std::string& record = log[++i];
    EXPECT_EQ(record.substr(0, itemId.size() + 1), itemId + "%") << record;
    (processed ? ok : problems).push_back(record);
  }
  EXPECT_EQ(blocks, ids.size());
  EXPECT_EQ(ok, SplitLines(ReadFile(dir.File("OK.TXT"))));
  EXPECT_EQ(problems, SplitLines(ReadFile(dir.File("PROBLEMS.TXT"))));
  EXPECT_GT(ok.size(), 0u);
  EXPECT_GT(problems.size(), 0u);
}

}  // namespace
}  // namespace udcsplit
