// The report of a run on in-memory files, for each way a run ends: what its JSON says of the end,
// the lines and the records; a report that cannot be written; a resumed run, and the report an
// earlier run left, which a resumed run refuses to write anew; and the runs that write none.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/options.h"
#include "run/program.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit {
namespace {

using testing::FixedClock;
using testing::MemoryFileSystem;
using testing::ScriptedConsole;

// A scripted console on which a signal arrives at the first key poll.
class SignalledConsole : public ScriptedConsole {
 public:
  explicit SignalledConsole(int signal) : signal_(signal) { PressKeyAtPoll(1); }
  int PendingSignal() override { return signal_; }

 private:
  int signal_;
};

struct Ended {
  int status = -1;
  std::string transcript;
  MemoryFileSystem fs;
};

Ended RunBatch(MemoryFileSystem fs, Options options, int64_t keyAtPoll = 0, int signal = 0) {
  options.batch = true;
  if (options.report.empty()) options.report = "r.json";
  if (options.jobs == 0) options.jobs = 1;
  FixedClock clock;
  Ended ended;
  if (signal != 0) {
    SignalledConsole console(signal);
    ended.status = RunProgram(console, clock, fs, options);
    ended.transcript = console.transcript();
  } else {
    ScriptedConsole console;
    if (keyAtPoll > 0) console.PressKeyAtPoll(keyAtPoll);
    ended.status = RunProgram(console, clock, fs, options);
    ended.transcript = console.transcript();
  }
  ended.fs = fs;
  return ended;
}

MemoryFileSystem WithInput(const std::string& input) {
  MemoryFileSystem fs;
  fs.files["INPUT.TXT"] = input;
  return fs;
}

// The members of the report's "run" and "records" that tell how the run ended and what it
// covered, as "name=value" in the report's order.
std::string EndOf(const std::string& json) {
  static const char* const kNames[] = {"startLine",    "resumed",  "linesRead", "linesAnalysed",
                                       "firstLine",    "lastLine", "ending",    "exitStatus",
                                       "recoverFirst", "error",    "signal"};
  std::string dump;
  for (const char* name : kNames) {
    const std::string key = std::string("\"") + name + "\": ";
    const size_t at = json.find(key);
    if (at == std::string::npos) continue;
    const size_t end = json.find("\r\n", at);
    std::string value = json.substr(at + key.size(), end - at - key.size());
    if (!value.empty() && value.back() == ',') value.pop_back();
    dump += (dump.empty() ? "" : " ") + std::string(name) + "=" + value;
  }
  const size_t records = json.find("\"records\": {");
  if (records != std::string::npos) {
    for (const char* file : {"processed", "problems"}) {
      const std::string key = std::string("\"") + file + "\": ";
      const size_t at = json.find(key, records);
      dump += " " + std::string(file) + "=" +
              json.substr(at + key.size(), json.find(',', at) - at - key.size());
    }
  }
  return dump;
}

const std::string kTwoLines = "A1 621.3\r\nA2 621'1\r\n";

TEST(RunReport, EveryEndTellsHowTheRunEnded) {
  struct Case {
    std::string what;
    std::string input;
    int64_t keyAtPoll;
    int signal;
    int status;
    std::string end;
  };
  const Case cases[] = {
      {"the end of the input", kTwoLines, 0, 0, 0,
       "startLine=1 resumed=false linesRead=2 linesAnalysed=2 firstLine=1 lastLine=2 "
       "ending=\"finished\" exitStatus=0 recoverFirst=false error=null signal=null processed=1 "
       "problems=1"},
      // Line 1 is scanned in five steps, each with its poll; the sixth follows the line.
      {"a key between lines", kTwoLines, 6, 0, 2,
       "startLine=1 resumed=false linesRead=1 linesAnalysed=1 firstLine=1 lastLine=1 "
       "ending=\"stopped\" exitStatus=2 recoverFirst=false error=null signal=null processed=1 "
       "problems=0"},
      // "621 5" is scanned in four steps up to its space: the fifth poll comes after the line's
      // first record.
      {"a key inside a line", "A1 621 5\r\nA2 5\r\n", 5, 0, 2,
       "startLine=1 resumed=false linesRead=1 linesAnalysed=0 firstLine=1 lastLine=1 "
       "ending=\"stopped\" exitStatus=2 recoverFirst=true error=null signal=null processed=1 "
       "problems=0"},
      // Line 2 is shorter than the id width: its cut fails before its analysis begins.
      {"an error", "A1 621.3\r\nA\r\nA3 5\r\n", 0, 0, 1,
       "startLine=1 resumed=false linesRead=2 linesAnalysed=1 firstLine=1 lastLine=1 "
       "ending=\"error\" exitStatus=1 recoverFirst=true error={\"number\": 5, \"line\": 2, "
       "\"step\": \"megszakit\\u00F3 szubrutin\"} signal=null processed=1 problems=0"},
      {"a signal", kTwoLines, 0, 15, 143,
       "startLine=1 resumed=false linesRead=1 linesAnalysed=0 firstLine=1 lastLine=1 "
       "ending=\"signal\" exitStatus=143 recoverFirst=true error=null signal=15 processed=0 "
       "problems=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended ended = RunBatch(WithInput(c.input), Options{}, c.keyAtPoll, c.signal);
    EXPECT_EQ(ended.status, c.status) << ended.transcript;
    ASSERT_TRUE(ended.fs.files.count("r.json"));
    EXPECT_EQ(EndOf(ended.fs.files.at("r.json")), c.end) << ended.fs.files.at("r.json");
  }
}

// The same run on four threads tells the same, and a resumed run which lines it covers.
TEST(RunReport, FourThreadsAndAResumedRun) {
  std::string input;
  for (int k = 1; k <= 3000; ++k) input += "A" + std::to_string(1000 + k) + " 94(439)'1\r\n";
  Options four;
  four.jobs = 4;
  const Ended ended = RunBatch(WithInput(input), four);
  EXPECT_EQ(EndOf(ended.fs.files.at("r.json")),
            "startLine=1 resumed=false linesRead=3000 linesAnalysed=3000 firstLine=1 "
            "lastLine=3000 ending=\"finished\" exitStatus=0 recoverFirst=false error=null "
            "signal=null processed=3000 problems=3000");
  Options resumed;
  resumed.startLine = 2990;
  const Ended rest = RunBatch(WithInput(input), resumed);
  EXPECT_EQ(EndOf(rest.fs.files.at("r.json")),
            "startLine=2990 resumed=true linesRead=3000 linesAnalysed=11 firstLine=2990 "
            "lastLine=3000 ending=\"finished\" exitStatus=0 recoverFirst=false error=null "
            "signal=null processed=11 problems=11");
}

// A report that cannot be written: on a clean end a run-time error, as a failed close is; after
// an error the run's own error stands.
TEST(RunReport, AFailedReportIsAnErrorOnACleanEndOnly) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  fs.failures["r.json"] = {.writeError = kErrorDiskFull};
  const Ended clean = RunBatch(fs, Options{});
  EXPECT_EQ(clean.status, 1);
  EXPECT_NE(clean.transcript.find("Hiba! Szama: 61"), std::string::npos) << clean.transcript;
  EXPECT_EQ(clean.transcript.find("sikeresen"), std::string::npos) << clean.transcript;

  fs.files["INPUT.TXT"] = "A1 621.3\r\nA\r\n";
  const Ended failed = RunBatch(fs, Options{});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.transcript.find("Hiba! Szama: 5"), std::string::npos) << failed.transcript;
}

// A resumed run does not write anew the report or the spreadsheet an earlier run left: error 58
// at Start with its hint, and the file as it was; an empty one it writes. A refused run, and
// every run refused at Start, writes no report.
TEST(RunReport, AResumedRunRefusesAReportOrSpreadsheetThatHoldsBytes) {
  struct Case {
    std::string file;
    std::string option;
    bool xlsx;
  };
  for (const Case& c : {Case{"r.json", "--report", false}, Case{"t.xlsx", "--table", true}}) {
    SCOPED_TRACE(c.file);
    MemoryFileSystem fs = WithInput(kTwoLines);
    fs.files[c.file] = "an earlier run's";
    Options options;
    options.startLine = 2;
    if (c.xlsx) {
      options.table = c.file;
      options.report = "new.json";
    }
    const Ended refused = RunBatch(fs, options);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.transcript.find("Hiba! Szama: 58"), std::string::npos);
    EXPECT_NE(refused.transcript.find(c.file + " holds"), std::string::npos) << refused.transcript;
    EXPECT_NE(refused.transcript.find("give " + c.option + " another name"), std::string::npos);
    EXPECT_EQ(refused.fs.files.at(c.file), "an earlier run's");
    EXPECT_FALSE(refused.fs.files.count("new.json"));
    EXPECT_FALSE(refused.fs.files.count("OK.TXT"));
  }
  MemoryFileSystem empty = WithInput(kTwoLines);
  empty.files["r.json"] = "";
  Options resumed;
  resumed.startLine = 2;
  EXPECT_EQ(RunBatch(empty, resumed).status, 0);

  const Ended missing = RunBatch(MemoryFileSystem{}, Options{});
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(missing.fs.files.count("r.json"));
}

}  // namespace
}  // namespace udcsplit
