// The facets file of the built binary: a record per text line and per MARC record, every facet
// value by VuFind's rules of hierarchical facets (check_facets.py) on the corpus and the shared
// MARC records, the same file on one thread and on four, and the record files as without it (a
// resumed run that goes on with it is in journal_test.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using testing::CorpusLines;
using testing::ReadFile;
using testing::RunUdcsplitWith;
using testing::TempDir;
using testing::WriteFile;

std::pair<int, std::string> Command(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string MarcRecords() {
  std::string all;
  if (!fs::exists(UDCSPLIT_SHARED_MARC)) return all;
  for (const auto& entry : fs::directory_iterator(UDCSPLIT_SHARED_MARC)) {
    if (entry.path().extension() == ".mrc" || entry.path().extension() == ".iso") {
      all += ReadFile(entry.path());
    }
  }
  return all;
}

size_t Lines(const std::string& text) {
  size_t lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

TEST(FacetsFile, EveryValueParsesAsAHierarchicalFacetOnEveryCore) {
  if (std::string(UDCSPLIT_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found";
  const struct {
    const char* name;
    std::string input;
  } inputs[] = {{"corpus", CorpusLines()}, {"marc", MarcRecords()}};
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    if (input.empty()) {
      std::fprintf(stderr, "the shared %s is not there: skipped\n", name);
      continue;
    }
    TempDir plain;
    WriteFile(plain.File("in"), input);
    // Some of the shared MARC files hold records that cannot be read (status 3).
    const int status = RunUdcsplitWith(plain.path(), {"in"}).status;
    ASSERT_TRUE(status == 0 || status == 3) << status;
    std::string facets;
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
      SCOPED_TRACE(jobs);
      TempDir dir;
      WriteFile(dir.File("in"), input);
      ASSERT_EQ(RunUdcsplitWith(dir.path(), {jobs, "--facets=f.jsonl", "in"}).status, status);
      for (const char* file : {"OK.TXT", "PROBLEMS.TXT"}) {
        EXPECT_TRUE(ReadFile(dir.File(file)) == ReadFile(plain.File(file))) << file;
      }
      const auto [checked, out] =
          Command(std::string(UDCSPLIT_PYTHON3) + " " UDCSPLIT_E2E_TESTS "/check_facets.py " +
                  dir.File("f.jsonl"));
      EXPECT_EQ(checked, 0) << out;
      const std::string file = ReadFile(dir.File("f.jsonl"));
      if (facets.empty()) facets = file;
      EXPECT_TRUE(file == facets) << "the same records on every core";
    }
    if (std::string(name) == "corpus") {
      EXPECT_EQ(Lines(facets), Lines(input)) << "a record a line";
    } else {
      EXPECT_LT(Lines(facets), Lines(ReadFile(plain.File("NAPLO.TXT")))) << "a record a record";
    }
  }
}

}  // namespace
}  // namespace udcsplit
