// The facet paths: a table of compounds, ranges and intercalated auxiliaries with every value
// they give, and VuFind's rules for hierarchical facet values over the table and the corpus of
// real notations.
#include "notation/facet_paths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "notation/filing_key.h"
#include "support/binary_runner.h"
#include "support/marc_run.h"

namespace udcsplit {
namespace {

using testing::FileExists;

constexpr PartKind kKinds[] = {PartKind::kMain, PartKind::kPlace, PartKind::kLanguage,
                               PartKind::kEthnic, PartKind::kForm};
constexpr std::string_view kKindNames[] = {"class", "place", "language", "ethnic", "form"};

// Every value of `paths`, one kind a line: "class: 0/6/ 1/6/62/".
std::string DumpOf(const FacetPaths& paths) {
  std::string dump;
  for (const PartKind kind : kKinds) {
    const TextList& list = paths.of(kind);
    if (list.empty()) continue;
    dump += std::string(kKindNames[static_cast<size_t>(kind)]) + ":";
    for (size_t i = 0; i < list.size(); ++i) dump += " " + std::string(list[i]);
    dump += "\n";
  }
  return dump;
}

// What is wrong with the values of one kind by VuFind's rules for hierarchical facets: the
// level is the number before the first slash, the value ends with a slash after level + 1
// segments, none of them empty, and its parent (the level before, the same segments but the
// last) is among the values too.
std::string Violation(const TextList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string_view value = list[i];
    const size_t slash = value.find('/');
    int level = -1;
    const auto parsed = std::from_chars(value.data(), value.data() + slash, level);
    if (slash == std::string_view::npos || parsed.ptr != value.data() + slash || level < 0) {
      return "no level: " + std::string(value);
    }
    if (value.back() != '/') return "no slash at the end: " + std::string(value);
    const std::string_view segments = value.substr(slash + 1);
    int count = 0;
    size_t lastStart = 0;
    for (size_t start = 0; start < segments.size();) {
      const size_t end = segments.find('/', start);
      if (end == start) return "an empty segment: " + std::string(value);
      lastStart = start;
      ++count;
      start = end + 1;
    }
    if (count != level + 1) return "not level + 1 segments: " + std::string(value);
    if (level == 0) continue;
    const std::string parent =
        std::to_string(level - 1) + "/" + std::string(segments.substr(0, lastStart));
    bool found = false;
    for (size_t j = 0; j < list.size() && !found; ++j) found = list[j] == parent;
    if (!found) return "no parent " + parent + " of " + std::string(value);
  }
  return "";
}

std::string ViolationOf(const FacetPaths& paths) {
  for (const PartKind kind : kKinds) {
    if (std::string problem = Violation(paths.of(kind)); !problem.empty()) return problem;
  }
  return "";
}

const struct {
  std::string_view notation;
  std::string_view values;
} kCases[] = {
    {"621.395",
     "class: 0/6/ 1/6/62/ 2/6/62/621/ 3/6/62/621/621.3/ 4/6/62/621/621.3/621.39/ "
     "5/6/62/621/621.3/621.39/621.395/\n"},
    {"004.8:61", "class: 0/0/ 1/0/00/ 2/0/00/004/ 3/0/00/004/004.8/ 0/6/ 1/6/61/\n"},
    {"622+669", "class: 0/6/ 1/6/62/ 2/6/62/622/ 1/6/66/ 2/6/66/669/\n"},
    {"[007+004]::658", "class: 0/0/ 1/0/00/ 2/0/00/007/ 2/0/00/004/ 0/6/ 1/6/65/ 2/6/65/658/\n"},
    {"73/75", "class: 0/7/ 1/7/73∕75/\n"},
    {"971.1/.2", "class: 0/9/ 1/9/97/ 2/9/97/971/ 3/9/97/971/971.1∕971.2/\n"},
    {"1/9", "class: 0/1∕9/\n"},
    {"622(410).333",
     "class: 0/6/ 1/6/62/ 2/6/62/622/ 3/6/62/622/622.3/ 4/6/62/622/622.3/622.33/ "
     "5/6/62/622/622.3/622.33/622.333/\n"
     "place: 0/(4)/ 1/(4)/(41)/ 2/(4)/(41)/(410)/\n"},
    {"(4-11)", "place: 0/(4)/ 1/(4)/(4-1)/ 2/(4)/(4-1)/(4-11)/\n"},
    {"(437.13 Jičín)",
     "place: 0/(4)/ 1/(4)/(43)/ 2/(4)/(43)/(437)/ 3/(4)/(43)/(437)/(437.1)/ "
     "4/(4)/(43)/(437)/(437.1)/(437.13)/ 5/(4)/(43)/(437)/(437.1)/(437.13)/(437.13 Jičín)/\n"},
    {"(44+460)", "place: 0/(4)/ 1/(4)/(44)/ 1/(4)/(46)/ 2/(4)/(46)/(460)/\n"},
    {"(44/46)", "place: 0/(4)/ 1/(4)/(44∕46)/\n"},
    {"=511.1", "language: 0/=5/ 1/=5/=51/ 2/=5/=51/=511/ 3/=5/=51/=511/=511.1/\n"},
    {"(=511.141)",
     "ethnic: 0/(=5)/ 1/(=5)/(=51)/ 2/(=5)/(=51)/(=511)/ 3/(=5)/(=51)/(=511)/(=511.1)/ "
     "4/(=5)/(=51)/(=511)/(=511.1)/(=511.14)/ "
     "5/(=5)/(=51)/(=511)/(=511.1)/(=511.14)/(=511.141)/\n"},
    {"(075)", "form: 0/(07)/ 1/(07)/(075)/\n"},
    {"(02.053.2)",
     "form: 0/(02)/ 1/(02)/(02.05)/ 2/(02)/(02.05)/(02.053)/ "
     "3/(02)/(02.05)/(02.053)/(02.053.2)/\n"},
    {"821.162.3-1",
     "class: 0/8/ 1/8/82/ 2/8/82/821/ 3/8/82/821/821.1/ 4/8/82/821/821.1/821.16/ "
     "5/8/82/821/821.1/821.16/821.162/ 6/8/82/821/821.1/821.16/821.162/821.162.3/ "
     "7/8/82/821/821.1/821.16/821.162/821.162.3/821.162.3-1/\n"},
    {"621.039", "class: 0/6/ 1/6/62/ 2/6/62/621/ 3/6/62/621/621.03/ 4/6/62/621/621.03/621.039/\n"},
    {"(0)", "form: 0/(0)/\n"},
    {"(Jihlava/Iglau)", "place: 0/(Jihlava)/\n"},
    {"\"1945/1956\"-05", ""},
};

TEST(FacetPaths, CompoundsRangesAndIntercalatedAuxiliaries) {
  FacetPaths paths;
  for (const auto& c : kCases) {
    paths.clear();
    paths.Add(c.notation);
    EXPECT_EQ(DumpOf(paths), c.values) << c.notation;
    EXPECT_EQ(ViolationOf(paths), "") << c.notation;
  }
}

// The key that comes with the paths from one scan is the filing-order key.
TEST(FacetPaths, TheKeyOfTheSameScan) {
  FacetPaths paths;
  std::string key = "left over";
  std::string alone;
  for (const auto& c : kCases) {
    paths.Add(c.notation, &key);
    FilingKey(c.notation, alone);
    EXPECT_EQ(key, alone) << c.notation;
  }
}

// The values of a record of several notations: each once, every parent present.
TEST(FacetPaths, ARecordOfSeveralNotations) {
  FacetPaths paths;
  paths.Add("621.3(439)");
  paths.Add("621.39(439.1)");
  EXPECT_EQ(DumpOf(paths),
            "class: 0/6/ 1/6/62/ 2/6/62/621/ 3/6/62/621/621.3/ 4/6/62/621/621.3/621.39/\n"
            "place: 0/(4)/ 1/(4)/(43)/ 2/(4)/(43)/(439)/ 3/(4)/(43)/(439)/(439.1)/\n");
}

// The corpus of real catalogue notations (shared, not in the repository), and every truncation of
// each, since cut fields are common in exports.
TEST(FacetPaths, EveryValueOfTheCorpusKeepsVuFindsRules) {
  if (!FileExists(UDCSPLIT_CORPUS)) GTEST_SKIP() << "no corpus at " << UDCSPLIT_CORPUS;
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  FacetPaths paths;
  size_t notations = 0;
  size_t values = 0;
  for (std::string line; std::getline(corpus, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string_view notation = std::string_view(line).substr(tab + 1);
    for (size_t length = 1; length <= notation.size(); ++length) {
      paths.clear();
      paths.Add(notation.substr(0, length));
      ASSERT_EQ(ViolationOf(paths), "") << notation.substr(0, length);
    }
    for (const PartKind kind : kKinds) values += paths.of(kind).size();
    ++notations;
  }
  EXPECT_GT(notations, 1000u);
  EXPECT_GT(values, notations);
}

// The UDC fields of the shared MARC records (MARC 21 and UNIMARC, ISO 2709 and MARCXML), as the
// run reads them: one record of facets per record, all its fields together.
TEST(FacetPaths, EveryValueOfTheSharedMarcRecordsKeepsVuFindsRules) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(UDCSPLIT_SHARED_MARC)) {
    GTEST_SKIP() << "no MARC records at " << UDCSPLIT_SHARED_MARC;
  }
  FacetPaths paths;
  size_t fields = 0;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_SHARED_MARC)) {
    if (entry.path().extension() == ".md") continue;
    const testing::MarcRunResult run = testing::RunMarc(testing::ReadFile(entry.path()));
    if (!run.marcInput) continue;
    std::string lastId;
    for (const std::string& line : testing::LoggedLines(run.log)) {
      const size_t space = line.find(' ');
      const std::string id = line.substr(0, space);
      if (id != lastId) paths.clear();
      lastId = id;
      paths.Add(space == std::string::npos ? "" : std::string_view(line).substr(space + 1));
      ASSERT_EQ(ViolationOf(paths), "") << entry.path() << ": " << line;
      ++fields;
    }
  }
  EXPECT_GT(fields, 10u);
}

}  // namespace
}  // namespace udcsplit
