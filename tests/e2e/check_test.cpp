// The check file of the built binary: its rows for a small set of faults, the same rows and the
// same record files on one thread and on four, and the record files as without it (a resumed run
// that goes on with it is in journal_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit {
namespace {

using testing::CorpusLines;
using testing::FileExists;
using testing::ReadFile;
using testing::RunUdcsplitWith;
using testing::StreamsResult;
using testing::TempDir;
using testing::WriteFile;

// The check runs alone, with the record files thrown away, as a cataloguer runs it on an export.
TEST(CheckFile, NamesEachFaultWithItsRulePositionAndCertainFix) {
  TempDir dir;
  WriteFile(dir.File("export.txt"),
            "000001 621.3(075\r\n"
            "000002 81\xE2\x80\x99"
            "366.3\r\n"
            "000003 94(439)\"1945/1956\"\r\n"
            "000004 -31\r\n"
            "000005 351,7\r\n");
  const StreamsResult run =
      RunUdcsplitWith(dir.path(), {"--check=errors.csv", "-o", "/dev/null", "-P", "/dev/null", "-l",
                                   "/dev/null", "export.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.File("errors.csv")),
            "line,id,notation,rule,severity,position,text,message,suggestion\r\n"
            "1,000001,621.3(075,unbalanced-bracket,error,6,(,\"a bracket is not closed, or closes "
            "none that is open\",\r\n"
            "2,000002,81\xE2\x80\x99"
            "366.3,typographic-sign,error,3,\xE2\x80\x99,a typographic "
            "sign stands where the UDC has a sign of its own,81'366.3\r\n"
            "4,000004,-31,auxiliary-without-number,error,1,-31,an auxiliary that must follow a "
            "number has none before it,\r\n"
            "5,000005,\"351,7\",decimal-comma,error,4,\",\",a comma stands where the UDC writes a "
            "point,351.7\r\n");
}

// The check file is CSV: a spreadsheet's name for it is a usage error, before any file is touched.
TEST(CheckFile, ASpreadsheetsNameIsAUsageError) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "1 5\r\n");
  const StreamsResult refused = RunUdcsplitWith(dir.path(), {"--check=errors.xlsx", "in.txt"});
  EXPECT_EQ(refused.status, 64);
  EXPECT_NE(refused.err.find("udcsplit: option '--check' writes a CSV file; name one instead of "
                             "'errors.xlsx'"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
}

TEST(CheckFile, LeavesTheRecordFilesAsTheyAreOnOneThreadAndOnFour) {
  const std::string input = CorpusLines();
  if (input.empty()) GTEST_SKIP() << "the shared corpus is not there";
  TempDir plain;
  WriteFile(plain.File("in.txt"), input);
  ASSERT_EQ(RunUdcsplitWith(plain.path(), {"in.txt"}).status, 0);
  std::string checks;
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    TempDir dir;
    WriteFile(dir.File("in.txt"), input);
    ASSERT_EQ(RunUdcsplitWith(dir.path(), {jobs, "--check=c.csv", "in.txt"}).status, 0);
    for (const char* name : {"OK.TXT", "PROBLEMS.TXT"}) {
      EXPECT_TRUE(ReadFile(dir.File(name)) == ReadFile(plain.File(name))) << name;
    }
    const std::string check = ReadFile(dir.File("c.csv"));
    EXPECT_GT(check.size(), 10000u);
    if (checks.empty()) checks = check;
    EXPECT_TRUE(check == checks) << "the same rows on every core";
  }
}

}  // namespace
}  // namespace udcsplit
