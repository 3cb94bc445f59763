// The records of the facets file, byte for byte: every member, the ones left out, texts that
// are no valid UTF-8, and a record written after a longer one.
#include "report/facet_record.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/binary_runner.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

std::string Written(FacetRecord& record) {
  std::string bytes;
  {
    OutputStream out(std::make_unique<testing::MemorySink>(&bytes));
    record.WriteLine(out);
    out.Close();
  }
  return bytes;
}

TEST(FacetRecord, EveryMember) {
  FacetRecord record;
  record.Start("000123");
  record.AddNotation("94(439)\"19\"");
  record.AddNotation("(4-11)=511.1(075)");
  for (const auto& [kind, component] : {std::pair{ComponentKind::kMain, "94"},
                                        {ComponentKind::kPlace, "(439)"},
                                        {ComponentKind::kTime, "\"19\""},
                                        {ComponentKind::kPlace, "(4)"},
                                        {ComponentKind::kPlace, "(1-11)"},
                                        {ComponentKind::kLanguage, "=511.1"},
                                        {ComponentKind::kForm, "(075)"},
                                        {ComponentKind::kPlace, "(439)"}}) {
    record.AddComponent(kind, component);
  }
  record.AddEdition("ind1", "0");
  record.AddEdition("2", "MRF2011");
  record.AddCheck("unbalanced-bracket");
  EXPECT_EQ(Written(record),
            "{\"id\":\"000123\",\"udc\":[\"94(439)\\\"19\\\"\",\"(4-11)=511.1(075)\"],"
            "\"udc_class\":[\"0/9/\",\"1/9/94/\"],"
            "\"udc_place\":[\"(439)\",\"(4)\",\"(1-11)\"],"
            "\"udc_place_path\":[\"0/(4)/\",\"1/(4)/(43)/\",\"2/(4)/(43)/(439)/\","
            "\"1/(4)/(4-1)/\",\"2/(4)/(4-1)/(4-11)/\"],"
            "\"udc_language\":[\"=511.1\"],"
            "\"udc_language_path\":[\"0/=5/\",\"1/=5/=51/\",\"2/=5/=51/=511/\","
            "\"3/=5/=51/=511/=511.1/\"],"
            "\"udc_form\":[\"(075)\"],\"udc_form_path\":[\"0/(07)/\",\"1/(07)/(075)/\"],"
            "\"udc_time\":[\"\\\"19\\\"\"],"
            "\"udc_sort\":\"94!I439!C!K19!C!C\","
            "\"udc_edition\":{\"ind1\":\"0\",\"2\":\"MRF2011\"},"
            "\"udc_check\":[\"unbalanced-bracket\"]}\r\n");
}

// Only "id" and "udc" are always there; a record starts afresh, however long the last was.
TEST(FacetRecord, EmptyMembersAreLeftOut) {
  FacetRecord record;
  record.Start("1");
  record.AddNotation("621.3(075)");
  record.AddComponent(ComponentKind::kForm, "(075)");
  record.AddEdition("v", "4");
  record.AddCheck("rule");
  Written(record);
  record.Start("2");
  EXPECT_EQ(Written(record), "{\"id\":\"2\",\"udc\":[]}\r\n");
  record.Start("3");
  record.AddNotation("\"19\"");
  record.AddEdition("ind1", "");
  EXPECT_EQ(Written(record),
            "{\"id\":\"3\",\"udc\":[\"\\\"19\\\"\"],\"udc_sort\":\"!K19!C!C\"}\r\n");
}

// A catalogue in another character set gives bytes that are no UTF-8: each is the \u00XX of its
// value, control characters are escaped, and the line stays valid JSON.
TEST(FacetRecord, BytesThatAreNoUtf8) {
  FacetRecord record;
  record.Start("a\"b\\c\td");
  record.AddNotation("(437.13 J\xE8\x69\x63\xEDn)");
  EXPECT_EQ(Written(record),
            "{\"id\":\"a\\\"b\\\\c\\td\",\"udc\":[\"(437.13 J\\u00E8ic\\u00EDn)\"],"
            "\"udc_place_path\":[\"0/(4)/\",\"1/(4)/(43)/\",\"2/(4)/(43)/(437)/\","
            "\"3/(4)/(43)/(437)/(437.1)/\",\"4/(4)/(43)/(437)/(437.1)/(437.13)/\","
            "\"5/(4)/(43)/(437)/(437.1)/(437.13)/(437.13 J\\u00E8ic\\u00EDn)/\"],"
            "\"udc_sort\":\"!I43713!MJ~E8IC~EDN!C!C\"}\r\n");
}

// A facets file of the corpus of real notations (each line a record, some with the bytes of
// another character set), read by Python's JSON parser and checked by check_facets.py.
TEST(FacetRecord, AFileOfTheCorpusPassesItsChecks) {
  if (std::string(UDCSPLIT_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found";
  std::vector<std::string> notations = {"(437.13 J\xE8\x69\x63\xEDn)", "621.3\x01\"19\"",
                                        "\xFF\xFE(4-11)", "73/75", "971.1/.2"};
  if (testing::FileExists(UDCSPLIT_CORPUS)) {
    std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
    for (std::string line; std::getline(corpus, line);) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) notations.push_back(line.substr(tab + 1));
    }
  }
  testing::TempDir dir;
  std::string bytes;
  {
    OutputStream out(std::make_unique<testing::MemorySink>(&bytes));
    FacetRecord record;
    for (size_t k = 0; k < notations.size(); ++k) {
      record.Start(std::to_string(k));
      record.AddNotation(notations[k]);
      record.AddNotation(notations[(k * 7) % notations.size()]);
      record.AddComponent(ComponentKind::kPlace, notations[k]);
      record.WriteLine(out);
    }
    out.Close();
  }
  testing::WriteFile(dir.File("facets.jsonl"), bytes);
  const std::string check = std::string(UDCSPLIT_PYTHON3) + " " + UDCSPLIT_E2E_TESTS +
                            "/check_facets.py " + dir.File("facets.jsonl");
  const int status = std::system(check.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << check;
}

}  // namespace
}  // namespace udcsplit
