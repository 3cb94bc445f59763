// The facets file of the built binary: a record per text line and per MARC record, every facet
// value by VuFind's rules of hierarchical facets (check_facets.py) on the corpus and the shared
// MARC records, the same file on one thread and on four, the record files as without it, and a
// resumed run that goes on with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using testing::FileExists;
using testing::ReadFile;
using testing::RunUdcsplitWith;
using testing::StreamsResult;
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

std::string CorpusLines() {
  std::ifstream corpus(UDCSPLIT_CORPUS, std::ios::binary);
  std::string input;
  int count = 0;
  for (std::string line; std::getline(corpus, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    char id[16];
    std::snprintf(id, sizeof id, "%05d ", ++count);
    input += id + line.substr(tab + 1) + "\r\n";
  }
  return input;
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

// A run cut short by an error goes on, resumed, with the facets it wrote: the file is the one an
// uninterrupted run writes.
TEST(FacetsFile, AResumedRunGoesOnWithIt) {
  std::string input;
  for (int line = 1; line <= 3000; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "%06d 94(439)\"19\"=%d\r\n", line, 111 + line % 3);
    input += text;
  }
  TempDir whole;
  WriteFile(whole.File("in.txt"), input);
  ASSERT_EQ(RunUdcsplitWith(whole.path(), {"--facets=f.jsonl", "in.txt"}).status, 0);
  TempDir dir;
  std::string broken = input;
  broken.replace(broken.find("002000 "), 7, "X\r\n");
  WriteFile(dir.File("in.txt"), broken);
  ASSERT_EQ(RunUdcsplitWith(dir.path(), {"--facets=f.jsonl", "in.txt"}).status, 1);
  ASSERT_TRUE(FileExists(dir.File("NAPLO.TXT.journal")));
  WriteFile(dir.File("in.txt"), input);
  const StreamsResult resumed = RunUdcsplitWith(dir.path(), {"--resume"});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(ReadFile(dir.File("f.jsonl")), ReadFile(whole.File("f.jsonl")));
}

}  // namespace
}  // namespace udcsplit
