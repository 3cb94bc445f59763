// Tests of the two record writers: what goes to which file, and in which order.
#include "output/record_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "output/output_stream.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using udcsplit::testing::MemorySink;

constexpr std::string_view kProcessedLine = "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n";
constexpr std::string_view kProblemLine =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: \r\n";

// The three output files on three streams of their own.
struct SeparateFiles {
  SeparateFiles()
      : log(std::make_unique<MemorySink>(&logBytes)),
        ok(std::make_unique<MemorySink>(&okBytes)),
        problems(std::make_unique<MemorySink>(&problemsBytes)) {}
  void FlushAll() {
    log.Flush();
    ok.Flush();
    problems.Flush();
  }

  std::string logBytes, okBytes, problemsBytes;
  OutputStream log, ok, problems;
  RecordSinks sinks{&ok, &problems, &log};
};

// All three output files on one stream, as when the operator gives one name for all of them.
struct OneFile {
  OneFile() : stream(std::make_unique<MemorySink>(&bytes)) {}
  std::string Bytes() {
    stream.Flush();
    return bytes;
  }

  std::string bytes;
  OutputStream stream;
  RecordSinks sinks{&stream, &stream, &stream};
};

struct RecordCase {
  std::string record;
};

// Records are written exactly as they stand: nothing is trimmed.
const RecordCase kRecords[] = {{"123 %621.3"}, {"A1 %621 "}, {"A1 %621+"}, {"A1 %(4-11)"}, {""}};

TEST(WriteOutLine, LogsTheRecordAndAppendsItToTheProcessedItems) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE("record \"" + c.record + "\"");
    SeparateFiles f;
    WriteOutLine(f.sinks, c.record);
    f.FlushAll();
    EXPECT_EQ(f.logBytes, std::string(kProcessedLine) + c.record + "\r\n");
    EXPECT_EQ(f.okBytes, c.record + "\r\n");
    EXPECT_EQ(f.problemsBytes, "");
  }
}

TEST(WriteProblem, AppendsTheRecordToTheProblemItemsAndLogsIt) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE("record \"" + c.record + "\"");
    SeparateFiles f;
    WriteProblem(f.sinks, c.record);
    f.FlushAll();
    EXPECT_EQ(f.logBytes, std::string(kProblemLine) + c.record + "\r\n");
    EXPECT_EQ(f.problemsBytes, c.record + "\r\n");
    EXPECT_EQ(f.okBytes, "");
  }
}

TEST(RecordWriters, WriteInTheirOwnOrderWhenAllFilesAreOne) {
  OneFile f;
  WriteOutLine(f.sinks, "123 %621.3");
  WriteProblem(f.sinks, "123 %621'1");
  EXPECT_EQ(f.Bytes(), std::string(kProcessedLine) + "123 %621.3\r\n" + "123 %621.3\r\n" +
                           "123 %621'1\r\n" + std::string(kProblemLine) + "123 %621'1\r\n");
}

}  // namespace
}  // namespace udcsplit
