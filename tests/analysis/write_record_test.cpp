// Tests of writing a component: the record, the step the writer leaves for the error report, and
// the record event a listener hears.
#include "analysis/write_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analyse_rest.h"
#include "base/run_error.h"
#include "output/output_stream.h"
#include "support/analysis_harness.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::FailingSink;
using udcsplit::testing::MemorySink;

// Every event as one readable line.
class EventDump : public RecordListener {
 public:
  void RecordWritten(const RecordEvent& e) override {
    lines.push_back(std::to_string(e.line) + " [" + std::string(e.itemId) + "] [" +
                    std::string(e.notation) + "] [" + std::string(e.component) + "] " +
                    std::string(KindName(e.kind)) +
                    (e.file == RecordFile::kProblems ? " problems " : " processed ") +
                    (e.reason == ProblemReason::kNone ? "-" : std::string(RowOf(e.reason).name)));
  }
  void LineAnalysed(int64_t line) override { lines.push_back("end " + std::to_string(line)); }
  std::vector<std::string> lines;
};

struct Writing {
  // `okLimit`: how many bytes the processed-items file takes before it fails as a full disk.
  explicit Writing(size_t okLimit = SIZE_MAX)
      : ok(okLimit == SIZE_MAX ? std::unique_ptr<ByteSink>(std::make_unique<MemorySink>(&okBytes))
                               : std::make_unique<FailingSink>(&okBytes, okLimit, kErrorDiskFull),
           1),
        problems(std::make_unique<FailingSink>(&problemsBytes, 0, kErrorDiskFull), 1),
        log(std::make_unique<MemorySink>(&logBytes)) {
    config.prefixMark = "%";
    s.config = &config;
    s.out = {&ok, &problems, &log, RecordTap(events, counts, true)};
    s.lineNumber = 7;
    s.itemId = "A1 ";
    s.notation = "621.3'1(075)";
    s.componentKind = ComponentKind::kMain;
  }

  std::string okBytes, problemsBytes, logBytes;
  OutputStream ok, problems, log;
  EventDump events;
  RecordCounts counts;
  RunConfig config;
  LineState s;
};

TEST(WriteRecord, TellsTheListenerThePlainRecord) {
  Writing w;
  WriteRecord(w.s, "621.3", RecordFile::kProcessed);
  EXPECT_EQ(w.s.outRecord, "A1 %621.3");
  EXPECT_EQ(w.s.locationLabel, "WriteOutLine szubrutin");
  FlagProblem(w.s, ProblemReason::kApostrophe);
  FlagProblem(w.s, ProblemReason::kAnalogy);  // the first reason stays
  w.s.componentKind = ComponentKind::kForm;
  try {
    WriteComponentOrProblem(w.s, "(075)");
  } catch (const RunError&) {
    // The problems file fails at once; the event of the processed record came before.
  }
  EXPECT_EQ(w.events.lines,
            (std::vector<std::string>{"7 [A1] [621.3'1(075)] [621.3] main processed -"}));
}

TEST(WriteRecord, AProblemCarriesItsReason) {
  Writing w;
  w.s.out.problems = &w.ok;  // a file that takes everything
  FlagProblem(w.s, ProblemReason::kApostrophe);
  FlagProblem(w.s, ProblemReason::kAnalogy);
  WriteComponentOrProblem(w.s, "621.3'1");
  EXPECT_EQ(w.s.locationLabel, "Problemakhoz iras szubrutin");
  EXPECT_EQ(w.events.lines,
            (std::vector<std::string>{"7 [A1] [621.3'1(075)] [621.3'1] main problems apostrophe"}));
}

// A write that fails leaves the writer's step for the error report, and what was written before
// it stays written: the processed record is logged first, the problem record appended first.
TEST(WriteRecord, AFailedWriteLeavesTheWritersStep) {
  struct Case {
    RecordFile file;
    std::string label;
    std::string log;
  };
  const Case cases[] = {
      {RecordFile::kProcessed, "WriteOutLine szubrutin",
       "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\nA1 %621.3\r\n"},
      {RecordFile::kProblems, "Problemakhoz iras szubrutin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Writing w(0);
    int error = 0;
    try {
      WriteRecord(w.s, "621.3", c.file);
    } catch (const RunError& e) {
      error = e.number();
    }
    EXPECT_EQ(error, kErrorDiskFull);
    EXPECT_EQ(w.s.locationLabel, c.label);
    w.log.Flush();
    EXPECT_EQ(w.logBytes, c.log);
    EXPECT_TRUE(w.events.lines.empty());
  }
}

// With a listener, every record is counted where it is written, by its kind and file, and the
// main-table number by its class and first subdivision too, whichever file it went to.
TEST(WriteRecord, CountsEveryRecordOfALine) {
  struct Case {
    const char* notation;
    RecordFile mainFile;
    int64_t places;
  } const cases[] = {
      {"621.3(075)(439)", RecordFile::kProcessed, 1},
      {"62'1(439)", RecordFile::kProblems, 1},
      {"9", RecordFile::kProcessed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    AnalysisHarness h;
    EventDump listener;
    RecordCounts counts;
    h.state.out.tap = RecordTap(listener, counts, true);
    h.state.itemId = "A1 ";
    h.state.rest = c.notation;
    h.state.notation = h.state.rest.view();
    AnalyseRest(h.state);
    const auto kind = [&](ComponentKind k) { return counts.records[static_cast<size_t>(k)]; };
    const size_t file = IndexOf(c.mainFile);
    EXPECT_EQ(kind(ComponentKind::kMain)[file], 1);
    EXPECT_EQ(kind(ComponentKind::kPlace)[IndexOf(RecordFile::kProcessed)], c.places);
    const size_t first = static_cast<size_t>(c.notation[0] - '0');
    const size_t second = c.notation[1] >= '0' && c.notation[1] <= '9'
                              ? static_cast<size_t>(c.notation[1] - '0')
                              : kNoDigit;
    EXPECT_EQ(counts.mainNumbers[first][second][file], 1);
    EXPECT_EQ(counts.ClassNumbers(first)[1 - file], 0);
  }
}

}  // namespace
}  // namespace udcsplit
