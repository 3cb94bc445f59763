// Whole runs of the built binary, answers piped in, compared byte for byte with what each
// fixture folder expects.
//
// A fixture folder holds setup/ (files put in the run's folder first), answers (standard input),
// status (the exit status) and expected/ (the console as "console", and every file the run
// leaves in its folder; the run stamp of a log is written "<run stamp>"). The run's folder must
// hold exactly the setup and expected files afterwards. UDCSPLIT_REGENERATE=1 writes what the
// run produced into expected/ instead, for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "recovery/journal.h"
#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A journal as its notes, one a line: its header names the files by their identity on this disk.
std::string JournalNotes(const std::string& bytes) {
  const std::optional<JournalContents> journal = Journal::Read(bytes);
  if (!journal) return "unreadable journal\n";
  std::string notes;
  for (const LineEnd& note : journal->notes) {
    notes += std::to_string(note.line);
    for (size_t k = 0; k < journal->header.files.size(); ++k) {
      notes += " " + std::to_string(note.offsets[k]);
    }
    notes += "\n";
  }
  return notes;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpectedBytes) {
  const fs::path fixture = fs::path(UDCSPLIT_FIXTURES) / GetParam();
  TempDir dir;
  for (const std::string& name : NamesIn(fixture / "setup")) {
    fs::copy_file(fixture / "setup" / name, fs::path(dir.path()) / name);
  }
  const auto result = RunUdcsplit(dir.path(), ReadFile(fixture / "answers"));

  std::map<std::string, std::string> produced{{"console", result.console}};
  std::set<std::string> expectedNames = NamesIn(fixture / "expected");
  for (const std::string& name : NamesIn(dir.path())) {
    if (NamesIn(fixture / "setup").count(name)) continue;
    produced[name] = name.ends_with(".journal") ? JournalNotes(ReadFile(dir.File(name)))
                                                : MaskRunStamps(ReadFile(dir.File(name)));
  }
  if (std::getenv("UDCSPLIT_REGENERATE") != nullptr) {
    fs::create_directories(fixture / "expected");
    for (const auto& [name, bytes] : produced) WriteFile(fixture / "expected" / name, bytes);
    WriteFile(fixture / "status", std::to_string(result.status) + "\n");
    GTEST_SKIP() << "regenerated " << fixture;
  }

  EXPECT_EQ(std::to_string(result.status) + "\n", ReadFile(fixture / "status"));
  for (const auto& [name, bytes] : produced) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(expectedNames.count(name)) << "unexpected file " << name << ":\n" << bytes;
    EXPECT_EQ(ReadFile(fixture / "expected" / name), bytes);
    expectedNames.erase(name);
  }
  EXPECT_TRUE(expectedNames.empty()) << "missing file " << *expectedNames.begin();
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_FIXTURES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenRun, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) { return info.param; });

// A second run with the same names appends: a second header, then its own lines.
TEST(Rerun, AppendsToAllThreeOutputs) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3(075)\r\n");
  ASSERT_EQ(RunUdcsplit(dir.path(), "").status, 0);
  const std::string firstLog = MaskRunStamps(ReadFile(dir.File("NAPLO.TXT")));
  const std::string firstOk = ReadFile(dir.File("OK.TXT"));
  WriteFile(dir.File("INPUT.TXT"), "B2 616-05\r\n");
  ASSERT_EQ(RunUdcsplit(dir.path(), "").status, 0);

  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), firstOk);
  EXPECT_EQ(ReadFile(dir.File("PROBLEMS.TXT")), "B2 %616-05\r\n");
  const std::string log = MaskRunStamps(ReadFile(dir.File("NAPLO.TXT")));
  ASSERT_EQ(log.substr(0, firstLog.size()), firstLog);
  EXPECT_EQ(log.substr(firstLog.size()),
            "   \r\n"
            "<run stamp>\r\n"
            "   \r\n"
            "Sor szama:  1 \r\n"
            "B2 616-05\r\n"
            "A fajlvege mutato erteke: -1 \r\n"
            "Az elemzendo sor: 616-05\r\n"
            "Ez a sor egy fotablazati szammal kezdodik.\r\n"
            "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.\r\n"
            "Problema! Kotojel nullas korlatozottan kozos alosztas.\r\n"
            "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: \r\n"
            "B2 %616-05\r\n"
            "Elfogyott a sor.\r\n"
            "Nincs tobb beolvasando sor.\r\n");
}

}  // namespace
}  // namespace udcsplit
