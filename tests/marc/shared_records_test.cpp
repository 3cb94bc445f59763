// The real records of the shared folder: every file gives the UDC fields its README counts, and
// every field's records and analysis are those that the same "id notation" line gives as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/marc_run.h"

namespace udcsplit {
namespace {

using testing::LoggedLines;
using testing::MarcRunResult;
using testing::MarcRunSettings;
using testing::RunMarc;
using testing::SharedMarcFile;
using Lines = std::vector<std::string>;

// The Windows-1251 files, which carry no mark of their set.
bool IsCp1251(const std::string& name) {
  return name == "pymarc--1251.dat" || name == "pythonirbis--test1.iso";
}

// The UDC fields the folder's README counts, by file; the fifteen Czech files hold 60 in all.
const std::map<std::string, size_t> kFields = {
    {"marc4j--pride-and-prejudice-fixed.mrc", 26},
    {"pymarc--1251.dat", 6},
    {"pythonirbis--test1.iso", 40},
    {"natlibfi-serializers--2RecordsFrom1.xml", 4},
    {"natlibfi-serializers--from1.xml", 2},
    {"natlibfi-serializers--load-test.from-alephseq.xml", 607},
    {"rero-ils--slsp_anywhere_123.xml", 2},
};
constexpr size_t kCzechFields = 60;

// The analysis lines of each line block (what follows the block's four lines), in order.
std::vector<Lines> Analyses(const Lines& log) {
  std::vector<Lines> analyses;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == "   " && i + 3 < log.size() && log[i + 1].starts_with("Sor szama: ")) {
      analyses.emplace_back();
      i += 3;
    } else if (!analyses.empty() && log[i] != "Nincs tobb beolvasando sor.") {
      analyses.back().push_back(log[i]);
    }
  }
  return analyses;
}

TEST(SharedRecords, EveryFieldAnalysesAsItsLineDoesAsText) {
  const std::filesystem::path folder(UDCSPLIT_SHARED_MARC);
  if (!std::filesystem::exists(folder)) {
    GTEST_SKIP() << folder << " is missing";
  }
  size_t czech = 0, files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name == "README.md") continue;
    SCOPED_TRACE(name);
    ++files;
    MarcRunSettings settings;
    settings.charset = IsCp1251(name) ? "cp1251" : "";
    const MarcRunResult marc = RunMarc(SharedMarcFile(name), settings);
    EXPECT_EQ(marc.skipped, 0);
    const Lines lines = LoggedLines(marc.log);
    if (name.starts_with("marc-convert-wikidata--")) {
      czech += lines.size();
    } else {
      EXPECT_EQ(lines.size(), kFields.at(name));
    }
    const std::vector<Lines> analyses = Analyses(marc.log);
    ASSERT_EQ(analyses.size(), lines.size());
    Lines ok, problems;
    for (size_t k = 0; k < lines.size(); ++k) {
      const MarcRunResult text = RunMarc(lines[k] + "\r\n");
      ASSERT_EQ(Analyses(text.log).size(), 1u) << lines[k];
      EXPECT_EQ(analyses[k], Analyses(text.log)[0]) << lines[k];
      ok.insert(ok.end(), text.ok.begin(), text.ok.end());
      problems.insert(problems.end(), text.problems.begin(), text.problems.end());
    }
    EXPECT_EQ(marc.ok, ok);
    EXPECT_EQ(marc.problems, problems);
  }
  EXPECT_EQ(files, kFields.size() + 15);
  EXPECT_EQ(czech, kCzechFields);
}

// Hand-checked lines of the real files: repeated 080 in one record, $x joined to $a, a record
// without 001, a notation with a space, Windows-1251 text, an SRU response.
TEST(SharedRecords, HandCheckedLines) {
  struct Expected {
    const char* file;
    const char* charset;
    std::vector<std::string> lines;  // each among the file's lines, in this order
  };
  const Expected cases[] = {
      {"marc-convert-wikidata--cnb001657758.mrc",
       "",
       {"nkc20061657758 341.324", "nkc20061657758 316.65", "nkc20061657758 (081)"}},
      {"natlibfi-serializers--load-test.from-alephseq.xml",
       "",
       {"000763381 73", "000763381 739.1(480)", "000763381 671.11(480)'17'"}},
      {"marc4j--pride-and-prejudice-fixed.mrc", "", {"94128509x 820", "#321 821.111-3"}},
      {"natlibfi-serializers--2RecordsFrom1.xml", "", {"000000021 929 Bhaktivedanta"}},
      {"pythonirbis--test1.iso",
       "cp1251",
       {"RU\\NLR\\bibl\\341048 929\xd0\xa7\xd0\xb5\xd1\x80\xd1\x87\xd0\xb8\xd0\xbb\xd0\xbb"
        "\xd1\x8c"}},
      {"rero-ils--slsp_anywhere_123.xml", "", {"991170587976505501 711(460)"}},
  };
  for (const Expected& c : cases) {
    const std::string bytes = SharedMarcFile(c.file);
    if (bytes.empty()) continue;
    MarcRunSettings settings;
    settings.charset = c.charset;
    const Lines lines = LoggedLines(RunMarc(bytes, settings).log);
    auto at = lines.begin();
    for (const std::string& line : c.lines) {
      at = std::find(at, lines.end(), line);
      EXPECT_NE(at, lines.end()) << c.file << ": " << line;
    }
  }
}

}  // namespace
}  // namespace udcsplit
