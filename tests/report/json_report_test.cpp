// The JSON report: a small run byte for byte, how each ending of a run and MARC input are
// told, and a large report that a JSON parser reads back with every text's characters.
#include "report/json_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "report_fixture.h"
#include "support/binary_runner.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

// These tests write a report as JSON into a string and compare it as text, so the order of
// members, the indentation and the commas count as well as the values. Json gives the whole
// report, and Lines cuts out the few lines a test is about, so that a case need not repeat the
// rest. The small report is compared whole with a fixture file, then with its run facts changed
// for each ending and for MARC input. The last test leaves the reading to Python's parser.
std::string Json(const Report& report) {
  std::string bytes;
  OutputStream out(std::make_unique<testing::MemorySink>(&bytes));
  WriteJsonReport(report, out);
  out.Close();
  return bytes;
}

// The lines of `json` from the one that holds `from` to the one that holds `to`, CR LF dropped.
std::string Lines(const std::string& json, std::string_view from, std::string_view to) {
  // When `from` stands on the first line, rfind finds no line end and gives npos, and the + 1
  // turns that into 0, the start of the text.
  const size_t begin = json.rfind('\n', json.find(from)) + 1;
  // `to` is searched from the start of the first line, so an earlier place that holds the same
  // text is passed over, and both marks may lie on one line.
  const size_t end = json.find('\n', json.find(to, begin));
  std::string lines;
  for (const char c : json.substr(begin, end - begin)) {
    if (c != '\r') lines += c;
  }
  return lines;
}

TEST(JsonReport, SmallRunAsTheFixtureHoldsIt) {
  const std::string json = Json(testing::SmallReport());
  const std::string expected =
      testing::ReadFile(std::string(UDCSPLIT_REPORT_TESTS) + "/fixtures/small_report.json");
  // On a difference the bytes produced are kept in the output folder, where they can be compared
  // with the fixture; the message below says where.
  if (json != expected) {
    std::filesystem::create_directories(UDCSPLIT_TEST_OUTPUT);
    testing::WriteFile(std::string(UDCSPLIT_TEST_OUTPUT) + "/small_report.json", json);
  }
  EXPECT_EQ(json, expected) << "written to " UDCSPLIT_TEST_OUTPUT "/small_report.json";
}

TEST(JsonReport, EveryEndingIsTold) {
  // Each row sets the ending and the exit status itself; the writer is checked for telling them
  // and for deriving recoverFirst, which is false after a finish or a stop between lines and true
  // in the other rows.
  const struct {
    const char* name;
    std::function<void(RunFacts&)> set;
    std::string lines;
  } cases[] = {
      {"finished", [](RunFacts&) {},
       "    \"ending\": \"finished\",\n    \"exitStatus\": 0,\n    \"recoverFirst\": false,\n"
       "    \"error\": null,\n"
       "    \"signal\": null,"},
      {"stopped",
       [](RunFacts& f) {
         f.ending = RunEnding::kStopped;
         f.exitStatus = 2;
       },
       "    \"ending\": \"stopped\",\n    \"exitStatus\": 2,\n    \"recoverFirst\": false,\n"
       "    \"error\": null,\n    \"signal\": null,"},
      {"stopped inside a line",
       [](RunFacts& f) {
         f.ending = RunEnding::kStopped;
         f.exitStatus = 2;
         // The ending and exit status equal those of the row above, so this flag alone turns
         // recoverFirst to true.
         f.stoppedInLine = true;
       },
       "    \"ending\": \"stopped\",\n    \"exitStatus\": 2,\n    \"recoverFirst\": true,\n"
       "    \"error\": null,\n    \"signal\": null,"},
      {"error",
       [](RunFacts& f) {
         f.ending = RunEnding::kError;
         f.exitStatus = 1;
         // Only an error gives an object here; the other endings write null, so the member is
         // present in every report.
         f.errorNumber = 61;
         f.errorLine = 7;
         f.errorStep = "Problemakhoz iras szubrutin";
       },
       "    \"ending\": \"error\",\n    \"exitStatus\": 1,\n    \"recoverFirst\": true,\n"
       "    \"error\": {\"number\": 61, \"line\": 7, \"step\": \"Problemakhoz iras szubrutin\"},\n "
       "   \"signal\": null,"},
      {"signal",
       [](RunFacts& f) {
         f.ending = RunEnding::kSignal;
         // 143 is 128 + 15, the shell's usual status for a process ended by signal 15.
         f.exitStatus = 143;
         f.signal = 15;
       },
       "    \"ending\": \"signal\",\n    \"exitStatus\": 143,\n    \"recoverFirst\": true,\n"
       "    \"error\": null,\n"
       "    \"signal\": 15,"},
  };
  for (const auto& c : cases) {
    Report report = testing::SmallReport();
    c.set(report.facts);
    // The colon and space in the second mark matter: in the last row the value of "ending" is also
    // "signal", and without them the cut would end on that line.
    EXPECT_EQ(Lines(Json(report), "\"ending\"", "\"signal\": "), c.lines) << c.name;
  }
}

TEST(JsonReport, ResumedMarcRunWithSkippedRecords) {
  Report report = testing::SmallReport();
  RunFacts& facts = report.facts;
  facts.inputFormat = InputFormat::kMarcXml;
  // A start line above 1 is what makes the report say "resumed": true.
  facts.startLine = 1235;
  facts.marcInput = true;
  facts.marcOut = true;
  facts.fieldsWrittenBack = 5;
  facts.fieldsLeft = 3;
  // Two records more than the list may hold: the limit is 1000, so the total is 1002 and notListed
  // is 2. Record k is given offset k * 1000, which shows that number and offset stay together.
  for (int64_t k = 1; k <= static_cast<int64_t>(kListedSkippedRecordLimit) + 2; ++k) {
    facts.skippedRecords.Add([k] {
      return SkippedRecord{k, static_cast<uint64_t>(k * 1000), marc::RecordFault::kBrokenXml};
    });
  }
  const std::string json = Json(report);
  EXPECT_EQ(Lines(json, "\"inputFormat\"", "\"inputFormat\""), "    \"inputFormat\": \"marcxml\",");
  EXPECT_EQ(Lines(json, "\"startLine\"", "\"resumed\""),
            "    \"startLine\": 1235,\n    \"resumed\": true,");
  EXPECT_EQ(Lines(json, "\"marcOut\"", "\"marcOut\""),
            "    \"marcOut\": {\"fieldsWrittenBack\": 5, \"fieldsLeft\": 3}");
  EXPECT_EQ(Lines(json, "\"unreadableRecords\"", "\"number\": 2,"),
            "  \"unreadableRecords\": {\n    \"total\": 1002,\n    \"listed\": [\n"
            "      {\"number\": 1, \"offset\": 1000, \"reason\": \"broken-xml\"},\n"
            "      {\"number\": 2, \"offset\": 2000, \"reason\": \"broken-xml\"},");
  EXPECT_EQ(Lines(json, "\"notListed\": 2", "\"notListed\": 2"), "    \"notListed\": 2");
}

// Python's parser reads the large report, and the texts with bytes of other sets come back with
// the byte values as their characters.
TEST(JsonReport, ParsersReadEveryText) {
  if (std::string(UDCSPLIT_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found";
  testing::TempDir dir;
  Report report = testing::LargeReport();
  // The name holds a byte outside ASCII, a tab and quotes, each of which needs its own treatment
  // in a JSON string.
  report.facts.inputFile = "in\xF5\t\"x\".mrc";
  testing::WriteFile(dir.File("report.json"), Json(report));
  const std::string check =
      std::string(UDCSPLIT_PYTHON3) +
      " -c 'import json, sys; r = json.load(open(sys.argv[1], encoding=\"utf-8\")); "
      "assert r[\"run\"][\"inputFile\"] == \"in\\u00f5\\t\\\"x\\\".mrc\", r[\"run\"]; "
      "assert len(r[\"problems\"][\"listed\"]) == 1000; "
      "assert r[\"problems\"][\"total\"] == 1000 + r[\"problems\"][\"notListed\"]' " +
      dir.File("report.json");
  const int status = std::system(check.c_str());
  // A failed assert ends Python with a status other than 0, as does a report it cannot parse.
  // WIFEXITED comes first because the exit status has a meaning only after a normal exit.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << check;
}

}  // namespace
}  // namespace udcsplit
