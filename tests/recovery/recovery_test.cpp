// Recovery on files in memory: which note of the journal it takes, what it cuts, what it shows,
// and a run stopped in a scan, recovered and resumed against one run.
#include "recovery/recovery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recovery/journal.h"
#include "run/program.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FixedClock;
using udcsplit::testing::MemoryFileSystem;
using udcsplit::testing::ScriptedConsole;
using Files = std::map<std::string, std::string>;

constexpr std::string_view kNext = "Answer this at \"Kovetkezo sor:\" to go on:\n";

// A note of the three files.
LineEnd Note(int64_t line, uint64_t ok, uint64_t problems, uint64_t log) {
  return {line, {ok, problems, log, 0}};
}

// The header of a journal of the three files of `fs`, by their names and identities there.
JournalHeader HeaderOf(MemoryFileSystem& fs) {
  JournalHeader header;
  for (const char* role : {"ok", "problems", "log"}) {
    const std::string name = std::string(role) == "ok"         ? "OK.TXT"
                             : std::string(role) == "problems" ? "PROBLEMS.TXT"
                                                               : "NAPLO.TXT";
    header.files.push_back({role, name, fs.IdentityOf(name)});
  }
  header.resumeArguments = {"--", "INPUT.TXT"};
  return header;
}

// The journal with `notes` that a run on the files of `fs` leaves beside the log.
std::string JournalWith(MemoryFileSystem& fs, const std::vector<LineEnd>& notes) {
  std::string bytes;
  auto sink = std::make_unique<testing::MemorySink>(&bytes);
  Journal journal(std::move(sink), HeaderOf(fs), notes.front());
  for (size_t k = 1; k < notes.size(); ++k) journal.Note(notes[k]);
  return bytes;
}

struct Recovered {
  int status;
  std::string console;
};

Recovered Recover(MemoryFileSystem& fs) {
  ScriptedConsole console;
  const int status = RunRecovery(console, fs, RecoveryNames{});
  return {status, console.transcript()};
}

// Two lines of a run that began on empty files: line 1 wrote "A1 %5" and 44 log bytes, line 2
// "A2 %6" and 44 more; the journal noted both.
constexpr std::string_view kOk = "A1 %5\r\nA2 %6\r\n";
const std::string kLog = std::string(42, 'x') + "\r\n" + std::string(42, 'y') + "\r\n";
const std::vector<LineEnd> kNotes = {Note(0, 0, 0, 0), Note(1, 7, 0, 44), Note(2, 14, 0, 88)};

MemoryFileSystem TwoLineRun(std::string ok, std::string log) {
  MemoryFileSystem fs;
  fs.files = {{"OK.TXT", std::move(ok)}, {"PROBLEMS.TXT", ""}, {"NAPLO.TXT", std::move(log)}};
  fs.files["NAPLO.TXT.journal"] = JournalWith(fs, kNotes);
  return fs;
}

struct CutCase {
  const char* what;
  std::string ok;
  std::string log;
  int64_t lastLine;
  std::string console;  // before the last two lines
};

TEST(Recovery, TakesTheLatestNoteThatEveryFileHoldsWhole) {
  const std::string nul(5, '\0');
  const CutCase cases[] = {
      {"a part line after line 2 in both", std::string(kOk) + "A3 %", kLog + "zz", 2,
       "OK.TXT: cut back from 18 to 14 bytes.\nNAPLO.TXT: cut back from 90 to 88 bytes.\n"
       "The files now end with input line 2.\n"},
      {"the log one line behind", std::string(kOk), kLog.substr(0, 60), 1,
       "OK.TXT: cut back from 14 to 7 bytes.\nNAPLO.TXT: cut back from 60 to 44 bytes.\n"
       "The files now end with input line 1.\n"},
      {"NUL bytes after a part line, as a power cut leaves them",
       std::string(kOk.substr(0, 10)) + nul, kLog, 1,
       "OK.TXT: cut back from 15 to 7 bytes.\nNAPLO.TXT: cut back from 88 to 44 bytes.\n"
       "The files now end with input line 1.\n"},
      {"NUL bytes after whole lines", std::string(kOk) + nul, kLog + nul, 2,
       "OK.TXT: cut back from 19 to 14 bytes.\nNAPLO.TXT: cut back from 93 to 88 bytes.\n"
       "The files now end with input line 2.\n"},
      {"nothing written yet", "A1", "", 0,
       "OK.TXT: cut back from 2 to 0 bytes.\nThe files now end with input line 0.\n"},
      {"exactly line 2", std::string(kOk), kLog, 2,
       "Nothing to recover: the files end with input line 2.\n"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs = TwoLineRun(c.ok, c.log);
    const Recovered recovered = Recover(fs);
    EXPECT_EQ(recovered.status, 0);
    EXPECT_EQ(recovered.console,
              c.console + std::string(kNext) + std::to_string(c.lastLine + 1) + "\n");
    const LineEnd& kept = kNotes[static_cast<size_t>(c.lastLine)];
    EXPECT_EQ(fs.files["OK.TXT"], kOk.substr(0, kept.offsets[0]));
    EXPECT_EQ(fs.files["NAPLO.TXT"], kLog.substr(0, kept.offsets[2]));
    // Asked again, recovery finds nothing to do and gives the same line.
    EXPECT_EQ(fs.files["NAPLO.TXT.journal"], Journal::Recovered(HeaderOf(fs), kept));
    EXPECT_EQ(Recover(fs).console, "Nothing to recover: the files end with input line " +
                                       std::to_string(c.lastLine) + ".\n" + std::string(kNext) +
                                       std::to_string(c.lastLine + 1) + "\n");
  }
}

TEST(Recovery, AFileThatHeldAPartLineBeforeTheRunKeepsIt) {
  MemoryFileSystem fs;
  fs.files = {{"OK.TXT", "old"}, {"PROBLEMS.TXT", ""}, {"NAPLO.TXT", "old log\r\nnew"}};
  fs.files["NAPLO.TXT.journal"] = JournalWith(fs, {Note(700, 3, 0, 9)});
  const Recovered recovered = Recover(fs);
  EXPECT_EQ(recovered.console,
            "NAPLO.TXT: cut back from 12 to 9 bytes.\n"
            "The files now end with input line 700.\n" +
                std::string(kNext) + "701\n");
  EXPECT_EQ(fs.files["OK.TXT"], "old");
}

// Without a journal a line is named only where the files alone make it sure: the log ends where
// its run read the whole input, or nothing is written yet. A log that ends otherwise (a run
// stopped at a key, or one started at a later line and stopped while it passed over the lines
// before it, whose last line block is not where it stopped) names none; a part line is a run cut
// short without a journal.
TEST(Recovery, WithoutAJournalNamesOnlyALineTheFilesMakeSure) {
  const std::string block =
      "   \r\n03-15-1995 - 14:05:09\r\n   \r\nSor szama:  41 \r\nA1 5\r\n"
      "A fajlvege mutato erteke: -1 \r\n";
  MemoryFileSystem fs;
  fs.files = {{"OK.TXT", "A1 %5\r\n"}, {"NAPLO.TXT", block + "Nincs tobb beolvasando sor.\r\n"}};
  EXPECT_EQ(Recover(fs).console,
            "There is no journal NAPLO.TXT.journal: the last run on these files read its input to "
            "its end, line 41. Nothing was changed.\n" +
                std::string(kNext) + "42\n");
  MemoryFileSystem none;
  EXPECT_EQ(Recover(none).console,
            "There is no journal NAPLO.TXT.journal, and the files hold no record yet. Nothing was "
            "changed.\n" +
                std::string(kNext) + "1\n");
  EXPECT_TRUE(none.files.empty());

  MemoryFileSystem stopped;
  stopped.files = {{"OK.TXT", "A1 %5\r\n"}, {"NAPLO.TXT", block}};
  const Recovered unsure = Recover(stopped);
  EXPECT_EQ(unsure.status, 0);
  EXPECT_EQ(unsure.console.find(kNext), std::string::npos) << unsure.console;
  EXPECT_EQ(stopped.files["OK.TXT"], "A1 %5\r\n");

  // Stopped between lines, the log's last record and the file's agree: its last line is named.
  // Stopped while the lines before a later start line were passed over: they wrote no record,
  // and the log's last line block is no line to go on after.
  const std::string record = "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\nA1 %5\r\n";
  MemoryFileSystem between;
  between.files = {{"OK.TXT", "A1 %5\r\n"}, {"NAPLO.TXT", block + record + "Elfogyott a sor.\r\n"}};
  EXPECT_EQ(Recover(between).console,
            "There is no journal NAPLO.TXT.journal: the last run on these files ended cleanly "
            "after line 41, where its log and its record files end together. Nothing was "
            "changed.\n" +
                std::string(kNext) + "42\n");
  MemoryFileSystem passing;
  passing.files = {{"OK.TXT", "A1 %5\r\n"},
                   {"NAPLO.TXT", block + record +
                                     "   \r\nSor szama:  42 \r\nA2 6\r\nA fajlvege mutato "
                                     "erteke:  0 \r\n"}};
  EXPECT_EQ(Recover(passing).console.find(kNext), std::string::npos);

  MemoryFileSystem cut;
  cut.files = {{"OK.TXT", "A1 %5\r\n"}, {"NAPLO.TXT", block + "Az elemz"}};
  const Recovered refused = Recover(cut);
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.console.find("the log ends in a part line"), std::string::npos)
      << refused.console;
  EXPECT_EQ(cut.files["NAPLO.TXT"], block + "Az elemz");
}

TEST(Recovery, ChangesNothingWhenNoNoteFitsOrAFileIsLocked) {
  {
    // The processed-items file holds less than when the run began.
    MemoryFileSystem fs = TwoLineRun("A1", kLog);
    fs.files["NAPLO.TXT.journal"] = JournalWith(fs, {Note(0, 7, 0, 0), Note(1, 14, 0, 44)});
    const Files before = fs.files;
    const Recovered recovered = Recover(fs);
    EXPECT_EQ(recovered.status, 1);
    EXPECT_EQ(recovered.console,
              "The journal NAPLO.TXT.journal fits none of the files' ends: they hold less than "
              "when its run began. Nothing was changed.\n");
    EXPECT_EQ(fs.files, before);
  }
  {
    MemoryFileSystem fs = TwoLineRun(std::string(kOk) + "A3", kLog);
    fs.locked.insert("PROBLEMS.TXT");
    const Files before = fs.files;
    const Recovered recovered = Recover(fs);
    EXPECT_EQ(recovered.status, 1);
    EXPECT_EQ(recovered.console, "Recovery failed with error 70.\n");
    EXPECT_EQ(fs.files, before);
  }
}

// A key at any poll of a run (in a scan: the line's records so far stay in the files; between
// lines: the summary), recovery, and a run resumed at the line it shows give the records of one
// uninterrupted run.
TEST(Recovery, AStopAtAnyPollRecoveredAndResumedGivesTheRecordsOfOneRun) {
  const std::string input = "A1 621.3(075)\r\nA2 94(439)\r\nA3 621 5\r\nA4 616-05\r\n";
  MemoryFileSystem whole;
  whole.files["INPUT.TXT"] = input;
  int64_t polls = 0;
  {
    ScriptedConsole console;
    console.PressKeyAtPoll(-1);  // counts the polls, and no key comes
    FixedClock clock;
    ASSERT_EQ(RunProgram(console, clock, whole), 0);
    polls = console.polls();
  }
  EXPECT_EQ(whole.files.count("NAPLO.TXT.journal"), 0u) << "a clean end removes the journal";
  ASSERT_GT(polls, 20);

  for (int64_t poll = 1; poll <= polls; ++poll) {
    SCOPED_TRACE(::testing::Message() << "key at poll " << poll);
    MemoryFileSystem parts;
    parts.files["INPUT.TXT"] = input;
    {
      ScriptedConsole console;
      console.PressKeyAtPoll(poll);
      FixedClock clock;
      ASSERT_EQ(RunProgram(console, clock, parts), 2);
    }
    const Recovered recovered = Recover(parts);
    ASSERT_EQ(recovered.status, 0);
    const size_t lastLine = recovered.console.rfind('\n', recovered.console.size() - 2);
    const std::string next =
        recovered.console.substr(lastLine + 1, recovered.console.size() - lastLine - 2);
    {
      ScriptedConsole console({"", "", "", "", "", next});
      FixedClock clock;
      ASSERT_EQ(RunProgram(console, clock, parts), 0);
    }
    EXPECT_EQ(parts.files["OK.TXT"], whole.files["OK.TXT"]);
    EXPECT_EQ(parts.files["PROBLEMS.TXT"], whole.files["PROBLEMS.TXT"]);
    EXPECT_EQ(parts.files.count("NAPLO.TXT.journal"), 0u);
  }
}

}  // namespace
}  // namespace udcsplit
