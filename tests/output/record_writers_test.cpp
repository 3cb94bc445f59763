// Tests of the two record writers: what goes to which file, in which order, and the labels they
// leave for the error report.
#include "output/record_writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/run_error.h"
#include "base/run_state.h"
#include "output/output_stream.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FailingSink;
using udcsplit::testing::MemorySink;

constexpr std::string_view kProcessedLine = "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n";
constexpr std::string_view kProblemLine =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: \r\n";

// The three output files on three streams of their own.
struct SeparateFiles {
  SeparateFiles()
      : log(std::make_unique<MemorySink>(&logBytes)),
        ok(std::make_unique<MemorySink>(&okBytes)),
        problems(std::make_unique<MemorySink>(&problemsBytes)) {
    state.logFile = &log;
    state.okFile = &ok;
    state.problemsFile = &problems;
  }
  void FlushAll() {
    log.Flush();
    ok.Flush();
    problems.Flush();
  }

  std::string logBytes, okBytes, problemsBytes;
  OutputStream log, ok, problems;
  RunState state;
};

// All three output files on one stream, as when the operator gives one name for all of them.
struct OneFile {
  OneFile() : stream(std::make_unique<MemorySink>(&bytes)) {
    state.logFile = &stream;
    state.okFile = &stream;
    state.problemsFile = &stream;
  }
  std::string Bytes() {
    stream.Flush();
    return bytes;
  }

  std::string bytes;
  OutputStream stream;
  RunState state;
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
    f.state.outRecord = c.record;
    f.state.problemFlag = true;
    WriteOutLine(f.state);
    f.FlushAll();
    EXPECT_EQ(f.logBytes, std::string(kProcessedLine) + c.record + "\r\n");
    EXPECT_EQ(f.okBytes, c.record + "\r\n");
    EXPECT_EQ(f.problemsBytes, "");
    EXPECT_EQ(f.state.locationLabel, "WriteOutLine szubrutin");
    EXPECT_EQ(f.state.outRecord, c.record);
    EXPECT_TRUE(f.state.problemFlag);
  }
}

TEST(WriteProblem, AppendsTheRecordToTheProblemItemsAndLogsIt) {
  for (const RecordCase& c : kRecords) {
    SCOPED_TRACE("record \"" + c.record + "\"");
    SeparateFiles f;
    f.state.outRecord = c.record;
    f.state.problemFlag = false;
    WriteProblem(f.state);
    f.FlushAll();
    EXPECT_EQ(f.logBytes, std::string(kProblemLine) + c.record + "\r\n");
    EXPECT_EQ(f.problemsBytes, c.record + "\r\n");
    EXPECT_EQ(f.okBytes, "");
    EXPECT_EQ(f.state.locationLabel, "Problemakhoz iras szubrutin");
    EXPECT_EQ(f.state.outRecord, c.record);
    EXPECT_FALSE(f.state.problemFlag);
  }
}

TEST(RecordWriters, WriteInTheirOwnOrderWhenAllFilesAreOne) {
  OneFile f;
  f.state.outRecord = "123 %621.3";
  WriteOutLine(f.state);
  f.state.outRecord = "123 %621'1";
  WriteProblem(f.state);
  EXPECT_EQ(f.Bytes(), std::string(kProcessedLine) + "123 %621.3\r\n" + "123 %621.3\r\n" +
                           "123 %621'1\r\n" + std::string(kProblemLine) + "123 %621'1\r\n");
}

// A write that fails leaves the writer's label for the error report, and what was written before
// it stays written.
TEST(WriteOutLine, FailsWithItsLabelAfterTheLogLines) {
  std::string logBytes, okBytes;
  OutputStream log(std::make_unique<MemorySink>(&logBytes));
  OutputStream ok(std::make_unique<FailingSink>(&okBytes, 0, kErrorDiskFull), 1);
  RunState s;
  s.logFile = &log;
  s.okFile = &ok;
  s.outRecord = "A1 %621.3";
  int error = 0;
  try {
    WriteOutLine(s);
  } catch (const RunError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(s.locationLabel, "WriteOutLine szubrutin");
  log.Flush();
  EXPECT_EQ(logBytes, std::string(kProcessedLine) + "A1 %621.3\r\n");
  EXPECT_EQ(okBytes, "");
}

TEST(WriteProblem, FailsWithItsLabelBeforeTheLogLines) {
  std::string logBytes, problemsBytes;
  OutputStream log(std::make_unique<MemorySink>(&logBytes));
  OutputStream problems(std::make_unique<FailingSink>(&problemsBytes, 0, kErrorDiskFull), 1);
  RunState s;
  s.logFile = &log;
  s.problemsFile = &problems;
  s.outRecord = "A1 %621'1";
  int error = 0;
  try {
    WriteProblem(s);
  } catch (const RunError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(s.locationLabel, "Problemakhoz iras szubrutin");
  log.Flush();
  EXPECT_EQ(logBytes, "");
  EXPECT_EQ(problemsBytes, "");
}

}  // namespace
}  // namespace udcsplit
