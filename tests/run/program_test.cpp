// Whole runs on a scripted console and in-memory files: the console transcript and every byte
// of the four files, for the dialog, the line loop, the stops, the errors and the run end.
#include "run/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recovery/journal.h"
#include "support/binary_runner.h"
#include "support/memory_files.h"
#include "support/scripted_console.h"
#include "support/summary.h"
#include "support/unprivileged.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FixedClock;
using udcsplit::testing::MemoryFileSystem;
using udcsplit::testing::ScriptedConsole;
using Files = std::map<std::string, std::string>;

struct Outcome {
  int status;
  std::string transcript;
};

Outcome RunWith(MemoryFileSystem& fs, std::deque<std::string> answers = {},
                const std::function<void(ScriptedConsole&)>& setUp = {},
                int64_t millisecondsPerLook = 1000) {
  ScriptedConsole console(std::move(answers));
  if (setUp) setUp(console);
  FixedClock clock(millisecondsPerLook);
  const int status = RunProgram(console, clock, fs);
  return {status, console.transcript()};
}

// The scripted console with the ways out that it cannot script itself: Ctrl-C at a chosen
// read (counting every answer read from 1, the exit prompt's included), and SIGTERM or SIGHUP
// arriving at a chosen read or already waiting at the first key poll of the line loop.
class StoppingConsole : public ScriptedConsole {
 public:
  struct Script {
    int interruptAtRead = 0;
    int signal = 0;
    int signalAtRead = 0;  // when 0, the signal waits at the first poll
  };
  StoppingConsole(std::deque<std::string> answers, Script script)
      : ScriptedConsole(std::move(answers)), script_(script) {
    if (script_.signal != 0 && script_.signalAtRead == 0) {
      pending_ = script_.signal;
      PressKeyAtPoll(0);  // raises the attention flag without a key
    }
  }
  ReadOutcome ReadLine(std::string& line) override {
    ++reads_;
    if (reads_ == script_.interruptAtRead) return ReadOutcome::kInterrupt;
    if (reads_ == script_.signalAtRead) {
      pending_ = script_.signal;
      return ReadOutcome::kSignal;
    }
    return ScriptedConsole::ReadLine(line);
  }
  int PendingSignal() override { return pending_; }

 private:
  Script script_;
  int reads_ = 0;
  int pending_ = 0;
};

Outcome RunStopping(MemoryFileSystem& fs, std::deque<std::string> answers,
                    StoppingConsole::Script script) {
  StoppingConsole console(std::move(answers), script);
  FixedClock clock;
  const int status = RunProgram(console, clock, fs);
  return {status, console.transcript()};
}

// The six questions of the dialog, in their order.
const std::string kQuestions[] = {
    "Prefixum? (Javasolt karakter: %)  ",
    "Bemeneti fajl:  (INPUT.TXT) ",
    "A feldolgozott tetelek allomanya?  (OK.TXT)  ",
    "A tovabbi feldolgozast igenylo tetelek allomanya?  (PROBLEMS.TXT)  ",
    "A naplo fajl? (NAPLO.TXT)  ",
    "Kovetkezo sor: (Alapertelmezes: 1) ",
};

// The console up to and including the echo of the last of `echoes`, one echo a question asked.
std::string DialogUpTo(const std::vector<std::string>& echoes) {
  std::string console =
      "\n"
      "                Kadrimo - vuradav\n"
      "\n";
  for (size_t i = 0; i < echoes.size(); ++i) console += "\n" + kQuestions[i] + echoes[i] + "\n";
  return console;
}

// The console up to and including the echo of the sixth answer, for the given echoes.
std::string Dialog(const std::string& a1 = "", const std::string& a2 = "",
                   const std::string& a3 = "", const std::string& a4 = "",
                   const std::string& a5 = "", const std::string& a6 = "") {
  return DialogUpTo({a1, a2, a3, a4, a5, a6});
}

const std::string kOpening =
    "\n"
    "Rendben van. Most megnyitjuk a 3 fajlt.\n";

const std::string kStarting =
    "\n"
    "Megkezdodik a sorok beolvasasa. Ezt a 0 gomb lenyomasaval lehet megszakitani.\n"
    "\n";

// The exit prompt, answered with Enter, and the line end after it.
const std::string kExitPrompt =
    "\n"
    "Nyomj meg egy billentyut a kilepeshez!\n"
    "\n";

std::string Summary(const std::string& ok = "OK.TXT", const std::string& problems = "PROBLEMS.TXT",
                    const std::string& log = "NAPLO.TXT") {
  // The summary, then the two empty lines before the exit prompt.
  return udcsplit::testing::SummaryLines(ok, problems, log) + "\n\n";
}

// The report of error `code` at `place`, with the number of the line read last.
std::string ErrorReport(int code, const std::string& place, long lastLine) {
  return "Hiba! Szama: " + std::to_string(code) +
         " \n"
         "Helye: " +
         place +
         "\n"
         "A legutoljara beolvasott sor szama:  " +
         std::to_string(lastLine) + " \n";
}

// The files, and the notes of the journal that a run which did not end cleanly leaves beside
// the log: for recovery, where the files stood when the run began, then at the end of the last
// line finished.
void ExpectFilesAndJournal(const MemoryFileSystem& fs, const Files& expected,
                           const std::vector<LineEnd>& notes) {
  Files rest = fs.files;
  const std::optional<JournalContents> journal = Journal::Read(rest["NAPLO.TXT.journal"]);
  ASSERT_TRUE(journal.has_value());
  EXPECT_EQ(journal->notes, notes);
  rest.erase("NAPLO.TXT.journal");
  EXPECT_EQ(rest, expected);
}

// A note of the three files.
LineEnd Note(int64_t line, uint64_t ok, uint64_t problems, uint64_t log) {
  return {line, {ok, problems, log, 0}};
}

const std::string kHeader =
    "   \r\n"
    "03-15-1995 - 14:05:09\r\n";

// The two-line input that most runs use, and what it leaves in the three files.
const std::string kTwoLines = "A1 621.3\r\nA2 621'1\r\n";

// What the log shows of line 1 and of line 2 of kTwoLines as they are read.
const std::string kTwoLinesFirstRead =
    "   \r\n"
    "Sor szama:  1 \r\n"
    "A1 621.3\r\n"
    "A fajlvege mutato erteke:  0 \r\n";

const std::string kTwoLinesSecondRead =
    "   \r\n"
    "Sor szama:  2 \r\n"
    "A2 621'1\r\n"
    "A fajlvege mutato erteke: -1 \r\n";

// The log of line 1 and of line 2 of kTwoLines, read and analysed; `record` stands after the
// writer's line.
std::string TwoLinesFirst(const std::string& record = "A1 %621.3\r\n") {
  return kTwoLinesFirstRead +
         "Az elemzendo sor: 621.3\r\n"
         "Ez a sor egy fotablazati szammal kezdodik.\r\n"
         "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n" +
         record + "Elfogyott a sor.\r\n";
}

std::string TwoLinesSecond(const std::string& record = "A2 %621'1\r\n") {
  return kTwoLinesSecondRead +
         "Az elemzendo sor: 621'1\r\n"
         "Ez a sor egy fotablazati szammal kezdodik.\r\n"
         "Problema! Aposztrofos alosztas.\r\n"
         "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: \r\n" +
         record + "Elfogyott a sor.\r\n";
}

const std::string kNoMoreLines = "Nincs tobb beolvasando sor.\r\n";

// The whole log of a run over kTwoLines, with the records that follow the writers' lines.
std::string TwoLinesLog(const std::string& firstRecord = "A1 %621.3\r\n",
                        const std::string& secondRecord = "A2 %621'1\r\n") {
  return kHeader + TwoLinesFirst(firstRecord) + TwoLinesSecond(secondRecord) + kNoMoreLines;
}

// The log of a line "A1 5" read first, with more lines after it.
const std::string kFiveFirst =
    "   \r\n"
    "Sor szama:  1 \r\n"
    "A1 5\r\n"
    "A fajlvege mutato erteke:  0 \r\n"
    "Az elemzendo sor: 5\r\n"
    "Ez a sor egy fotablazati szammal kezdodik.\r\n"
    "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
    "A1 %5\r\n"
    "Elfogyott a sor.\r\n";

MemoryFileSystem WithInput(std::string_view input) {
  MemoryFileSystem fs;
  fs.files["INPUT.TXT"] = std::string(input);
  return fs;
}

TEST(RunProgram, EnterSixTimesRunsTheDefaultsToTheEndOfTheInput) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 0);
  // The console spelled out once; the other tests build it from Dialog() and Summary().
  EXPECT_EQ(outcome.transcript,
            "\n"
            "                Kadrimo - vuradav\n"
            "\n"
            "\n"
            "Prefixum? (Javasolt karakter: %)  \n"
            "\n"
            "Bemeneti fajl:  (INPUT.TXT) \n"
            "\n"
            "A feldolgozott tetelek allomanya?  (OK.TXT)  \n"
            "\n"
            "A tovabbi feldolgozast igenylo tetelek allomanya?  (PROBLEMS.TXT)  \n"
            "\n"
            "A naplo fajl? (NAPLO.TXT)  \n"
            "\n"
            "Kovetkezo sor: (Alapertelmezes: 1) \n"
            "\n"
            "Rendben van. Most megnyitjuk a 3 fajlt.\n"
            "\n"
            "Megkezdodik a sorok beolvasasa. Ezt a 0 gomb lenyomasaval lehet megszakitani.\n"
            "\n"
            "\n"
            "A program sikeresen lefutott.\n"
            "Feldolgozott tetelek allomanya: OK.TXT\n"
            "A problematikus tetelek allomanya: PROBLEMS.TXT\n"
            "A naplofajl: NAPLO.TXT\n"
            "\n"
            "\n"
            "\n"
            "Nyomj meg egy billentyut a kilepeshez!\n"
            "\n");
  EXPECT_EQ(fs.files, (Files{
                          {"INPUT.TXT", kTwoLines},
                          {"OK.TXT", "A1 %621.3\r\n"},
                          {"PROBLEMS.TXT", "A2 %621'1\r\n"},
                          {"NAPLO.TXT", TwoLinesLog()},
                      }));
}

TEST(RunProgram, AZeroAnswerEndsTheDialogBeforeAnyFileIsTouched) {
  struct Case {
    std::deque<std::string> answers;
    std::string transcript;
  };
  const Case cases[] = {
      {{"0"}, DialogUpTo({"0"}) + kExitPrompt},
      {{" 0"}, DialogUpTo({" 0"}) + kExitPrompt},
      {{"0,x"}, DialogUpTo({"0,x"}) + kExitPrompt},
      {{"\"0\" quoted"}, DialogUpTo({"\"0\" quoted"}) + kExitPrompt},
      {{"", "0"}, DialogUpTo({"", "0"}) + kExitPrompt},
      {{"", "", "", "", "", "0"}, Dialog("", "", "", "", "", "0") + kExitPrompt},
      {{"#", "IN", "GOOD", "BAD", "LOG", "\t0,1"},
       Dialog("#", "IN", "GOOD", "BAD", "LOG", "\t0,1") + kExitPrompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "last answer [" << c.answers.back() << "]");
    MemoryFileSystem fs = WithInput(kTwoLines);
    const Outcome outcome = RunWith(fs, c.answers);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript, c.transcript);
    EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
  }
}

TEST(RunProgram, APrefixOfSeveralBytesIsUsedWholeInEveryRecord) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  const Outcome outcome = RunWith(fs, {"0 "});

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.transcript,
            Dialog("0 ") + kOpening + kStarting + "\n" + Summary() + kExitPrompt);
  EXPECT_EQ(fs.files, (Files{
                          {"INPUT.TXT", kTwoLines},
                          {"OK.TXT", "A1 0 621.3\r\n"},
                          {"PROBLEMS.TXT", "A2 0 621'1\r\n"},
                          {"NAPLO.TXT", TwoLinesLog("A1 0 621.3\r\n", "A2 0 621'1\r\n")},
                      }));
}

TEST(RunProgram, AnswersNameTheFilesAndAreTakenByTheAnswerRules) {
  MemoryFileSystem fs = WithInput("");
  fs.files["IN.TXT"] = "A1 621.3\r\n";
  const Outcome outcome =
      RunWith(fs, {"  \"#,\" ignored", "IN.TXT,x", "\"GOOD.TXT\"", "\tBAD.TXT", "LOG.TXT", ""});

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.transcript,
            Dialog("  \"#,\" ignored", "IN.TXT,x", "\"GOOD.TXT\"", "\tBAD.TXT", "LOG.TXT", "") +
                kOpening + kStarting + "\n" + Summary("GOOD.TXT", "BAD.TXT", "LOG.TXT") +
                kExitPrompt);
  EXPECT_EQ(fs.files, (Files{
                          {"INPUT.TXT", ""},
                          {"IN.TXT", "A1 621.3\r\n"},
                          {"GOOD.TXT", "A1 #,621.3\r\n"},
                          {"BAD.TXT", ""},
                          {"LOG.TXT", kHeader + "   \r\n"
                                                "Sor szama:  1 \r\n"
                                                "A1 621.3\r\n"
                                                "A fajlvege mutato erteke: -1 \r\n"
                                                "Az elemzendo sor: 621.3\r\n"
                                                "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                                "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                                "A1 #,621.3\r\n"
                                                "Elfogyott a sor.\r\n"
                                                "Nincs tobb beolvasando sor.\r\n"},
                      }));
}

TEST(RunProgram, LinesBelowTheStartLineAreOnlyLogged) {
  // The first two lines would cut every later line at another width if they were analysed.
  constexpr std::string_view input = "LONGID1 5\r\nX 5\r\nB3 621.3\r\nC4 5\r\n";
  const std::string expectedLog = kHeader +
                                  "   \r\n"
                                  "Sor szama:  1 \r\n"
                                  "LONGID1 5\r\n"
                                  "A fajlvege mutato erteke:  0 \r\n"
                                  "   \r\n"
                                  "Sor szama:  2 \r\n"
                                  "X 5\r\n"
                                  "A fajlvege mutato erteke:  0 \r\n"
                                  "   \r\n"
                                  "Sor szama:  3 \r\n"
                                  "B3 621.3\r\n"
                                  "A fajlvege mutato erteke:  0 \r\n"
                                  "Az elemzendo sor: 621.3\r\n"
                                  "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                  "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                  "B3 %621.3\r\n"
                                  "Elfogyott a sor.\r\n"
                                  "   \r\n"
                                  "Sor szama:  4 \r\n"
                                  "C4 5\r\n"
                                  "A fajlvege mutato erteke: -1 \r\n"
                                  "Az elemzendo sor: 5\r\n"
                                  "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                  "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                  "C4 %5\r\n"
                                  "Elfogyott a sor.\r\n"
                                  "Nincs tobb beolvasando sor.\r\n";
  for (const std::string startLine : {"2.5", "3", "2.01", "3abc", "0.3e1"}) {
    SCOPED_TRACE("start line " + startLine);
    MemoryFileSystem fs = WithInput(input);
    const Outcome outcome = RunWith(fs, {"", "", "", "", "", startLine});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Dialog("", "", "", "", "", startLine) + kOpening + kStarting +
                                      "\n" + Summary() + kExitPrompt);
    EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", std::string(input)},
                               {"OK.TXT", "B3 %621.3\r\nC4 %5\r\n"},
                               {"PROBLEMS.TXT", ""},
                               {"NAPLO.TXT", expectedLog}}));
  }
}

TEST(RunProgram, AStartLineBeyondEveryCountOnlyLogsTheLines) {
  for (const std::string startLine : {"3", "1e400", "99999999999999999999"}) {
    SCOPED_TRACE("start line " + startLine);
    MemoryFileSystem fs = WithInput(kTwoLines);
    const Outcome outcome = RunWith(fs, {"", "", "", "", "", startLine});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(
        fs.files,
        (Files{{"INPUT.TXT", kTwoLines},
               {"OK.TXT", ""},
               {"PROBLEMS.TXT", ""},
               {"NAPLO.TXT", kHeader + kTwoLinesFirstRead + kTwoLinesSecondRead + kNoMoreLines}}));
  }
}

TEST(RunProgram, AStartLineOfZeroAnalysesEveryLine) {
  for (const std::string startLine : {"00", "abc", "-3", ".", "0.4"}) {
    SCOPED_TRACE("start line " + startLine);
    MemoryFileSystem fs = WithInput(kTwoLines);
    const Outcome outcome = RunWith(fs, {"", "", "", "", "", startLine});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fs.files["OK.TXT"], "A1 %621.3\r\n");
    EXPECT_EQ(fs.files["PROBLEMS.TXT"], "A2 %621'1\r\n");
    EXPECT_EQ(fs.files["NAPLO.TXT"], TwoLinesLog());
  }
}

TEST(RunProgram, AKeyBetweenLinesStopsTheRunWithTheLastLineNumber) {
  struct Case {
    std::string what;
    std::string startLine;
    int keyAtPoll;
    std::string log;
    std::string ok;
    std::string problems;
    std::string lastLine;
  };
  // Line 1 is scanned in five steps, each with its poll; the sixth poll follows the line.
  const Case cases[] = {
      {"after an analysed line", "", 6, kHeader + TwoLinesFirst(), "A1 %621.3\r\n", "", " 1 "},
      // A skipped line has only the poll that follows it. The summary names the line before the
      // start line, never less: the next run starts where this one would have.
      {"while lines are skipped", "3", 1, kHeader + kTwoLinesFirstRead, "", "", " 2 "},
      {"after the last line", "", 12, kHeader + TwoLinesFirst() + TwoLinesSecond(), "A1 %621.3\r\n",
       "A2 %621'1\r\n", " 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs = WithInput(kTwoLines);
    const Outcome outcome =
        RunWith(fs, {"", "", "", "", "", c.startLine},
                [&](ScriptedConsole& console) { console.PressKeyAtPoll(c.keyAtPoll); });
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript,
              Dialog("", "", "", "", "", c.startLine) + kOpening + kStarting +
                  "\n"
                  "A program futasat megszakitottad. Az utolso feldolgozott sor szama: " +
                  c.lastLine +
                  "\n"
                  "Ird fel ezt a szamot! Legkozelebb a kovetkezo sorral kezdjuk a "
                  "feldolgozast.\n" +
                  Summary() + kExitPrompt);
    EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines},
                               {"OK.TXT", c.ok},
                               {"PROBLEMS.TXT", c.problems},
                               {"NAPLO.TXT", c.log}}));
  }
}

TEST(RunProgram, AKeyDuringAScanGoesStraightToTheExitPrompt) {
  // "621 5" is scanned in four steps up to its space, then "5" in one: the fifth poll comes
  // after the first record of the line was written.
  constexpr std::string_view input = "A1 621 5\r\nA2 5\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome =
      RunWith(fs, {}, [](ScriptedConsole& console) { console.PressKeyAtPoll(5); });

  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting + kExitPrompt);
  ExpectFilesAndJournal(
      fs,
      Files{{"INPUT.TXT", std::string(input)},
            {"OK.TXT", "A1 %621\r\n"},
            {"PROBLEMS.TXT", ""},
            {"NAPLO.TXT", kHeader + "   \r\n"
                                    "Sor szama:  1 \r\n"
                                    "A1 621 5\r\n"
                                    "A fajlvege mutato erteke:  0 \r\n"
                                    "Az elemzendo sor: 621 5\r\n"
                                    "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                    "Szokoz. Vege a fotablazati szamnak.\r\n"
                                    "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                    "A1 %621\r\n"
                                    "Most ujrakezdjuk a sorelemzest.\r\n"
                                    "Az elemzendo sor: 5\r\n"
                                    "Ez a sor egy fotablazati szammal kezdodik.\r\n"}},
      // Where the files stood when the run began, then where the last line finished ended, after
      // the run's header: recovery cuts the abandoned line's record.
      {Note(0, 0, 0, 0), Note(0, 0, 0, kHeader.size())});
}

TEST(RunProgram, AMissingInputIsError53AtStart) {
  MemoryFileSystem fs;
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + ErrorReport(53, "Start", 0) + kExitPrompt);
  EXPECT_EQ(fs.files, Files{});
}

// An error at Start leaves nothing behind that the run made: the outputs it created before are
// removed again.
TEST(RunProgram, AnOutputThatCannotBeOpenedRemovesTheOnesCreatedBeforeIt) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  fs.failures["PROBLEMS.TXT"] = {.openError = kErrorAccessDenied};
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + ErrorReport(75, "Start", 0) + kExitPrompt);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
}

TEST(RunProgram, AnEmptyInputGivesTheSummaryAndTheLastLogLine) {
  MemoryFileSystem fs = WithInput("");
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting + "\n" + Summary() + kExitPrompt);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", ""},
                             {"OK.TXT", ""},
                             {"PROBLEMS.TXT", ""},
                             {"NAPLO.TXT", kHeader + "Nincs tobb beolvasando sor.\r\n"}}));
}

TEST(RunProgram, AnEmptyLineBeforeTheIdWidthIsSetEndsAtOnce) {
  constexpr std::string_view input = "\r\nA1 5\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs.files,
            (Files{{"INPUT.TXT", std::string(input)},
                   {"OK.TXT", "A1 %5\r\n"},
                   {"PROBLEMS.TXT", ""},
                   {"NAPLO.TXT", kHeader + "   \r\n"
                                           "Sor szama:  1 \r\n"
                                           "\r\n"
                                           "A fajlvege mutato erteke:  0 \r\n"
                                           "Elfogyott a sor.\r\n"
                                           "   \r\n"
                                           "Sor szama:  2 \r\n"
                                           "A1 5\r\n"
                                           "A fajlvege mutato erteke: -1 \r\n"
                                           "Az elemzendo sor: 5\r\n"
                                           "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                           "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                           "A1 %5\r\n"
                                           "Elfogyott a sor.\r\n"
                                           "Nincs tobb beolvasando sor.\r\n"}}));
}

TEST(RunProgram, ALineWithoutASpaceLeavesTheIdWidthForTheNextLine) {
  constexpr std::string_view input = "5\r\nB22 5\r\nC33 5\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs.files["OK.TXT"], "%5\r\nB22 %5\r\nC33 %5\r\n");
}

TEST(RunProgram, ALineShorterThanTheIdWidthIsError5) {
  for (const std::string second : {"", "B", "B2"}) {
    SCOPED_TRACE("second line [" + second + "]");
    const std::string input = "A1 5\r\n" + second + "\r\nC3 5\r\n";
    MemoryFileSystem fs = WithInput(input);
    const Outcome outcome = RunWith(fs);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                      ErrorReport(5, "megszakit\xF3 szubrutin", 2) + kExitPrompt);
    // At the error the journal notes where line 1 ended: recovery cuts line 2's own part.
    ExpectFilesAndJournal(fs,
                          Files{{"INPUT.TXT", input},
                                {"OK.TXT", "A1 %5\r\n"},
                                {"PROBLEMS.TXT", ""},
                                {"NAPLO.TXT", kHeader + kFiveFirst +
                                                  "   \r\n"
                                                  "Sor szama:  2 \r\n" +
                                                  second +
                                                  "\r\n"
                                                  "A fajlvege mutato erteke:  0 \r\n"}},
                          {Note(0, 0, 0, 0), Note(1, 7, 0, kHeader.size() + kFiveFirst.size())});
  }
}

TEST(RunProgram, EveryLineIsCutAtTheWidthOfTheFirstAnalysedLine) {
  // Width 3 from "A1 ": "B222 5" leaves "2 5" to analyse, "C 621.3" gives "C 6" as its id.
  constexpr std::string_view input = "A1 5\r\nB222 5\r\nC 621.3\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", std::string(input)},
                             {"OK.TXT", "A1 %5\r\nB22%2\r\nB22%5\r\nC 6%21.3\r\n"},
                             {"PROBLEMS.TXT", ""},
                             {"NAPLO.TXT", kHeader + kFiveFirst +
                                               "   \r\n"
                                               "Sor szama:  2 \r\n"
                                               "B222 5\r\n"
                                               "A fajlvege mutato erteke:  0 \r\n"
                                               "Az elemzendo sor: 2 5\r\n"
                                               "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                               "Szokoz. Vege a fotablazati szamnak.\r\n"
                                               "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                               "B22%2\r\n"
                                               "Most ujrakezdjuk a sorelemzest.\r\n"
                                               "Az elemzendo sor: 5\r\n"
                                               "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                               "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                               "B22%5\r\n"
                                               "Elfogyott a sor.\r\n"
                                               "   \r\n"
                                               "Sor szama:  3 \r\n"
                                               "C 621.3\r\n"
                                               "A fajlvege mutato erteke: -1 \r\n"
                                               "Az elemzendo sor: 21.3\r\n"
                                               "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                               "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                               "C 6%21.3\r\n"
                                               "Elfogyott a sor.\r\n"
                                               "Nincs tobb beolvasando sor.\r\n"}}));
}

TEST(RunProgram, ASecondRunAppendsToTheSameFiles) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  const Outcome first = RunWith(fs);
  const Outcome second = RunWith(fs);

  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.transcript, first.transcript);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines},
                             {"OK.TXT", "A1 %621.3\r\nA1 %621.3\r\n"},
                             {"PROBLEMS.TXT", "A2 %621'1\r\nA2 %621'1\r\n"},
                             {"NAPLO.TXT", TwoLinesLog() + TwoLinesLog()}}));
}

TEST(RunProgram, AnOutputThatIsTheInputIsRefusedBeforeAnythingIsWritten) {
  // The log is opened last: the other outputs are made, and removed again.
  MemoryFileSystem fs = WithInput(kTwoLines);
  fs.aliases["SAME.TXT"] = "INPUT.TXT";
  const Outcome outcome = RunWith(fs, {"", "", "", "", "SAME.TXT", ""});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog("", "", "", "", "SAME.TXT", "") + kOpening +
                                    ErrorReport(55, "Start", 0) + kExitPrompt);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
}

TEST(RunProgram, TheInputNamedTwiceIsRefusedForEveryOutput) {
  for (int question = 3; question <= 5; ++question) {
    SCOPED_TRACE(::testing::Message() << "question " << question);
    MemoryFileSystem fs = WithInput(kTwoLines);
    std::deque<std::string> answers = {"", "", "", "", "", ""};
    answers[question - 1] = "INPUT.TXT";
    const Outcome outcome = RunWith(fs, answers);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.transcript.find("Hiba! Szama: 55 \nHelye: Start\n"), std::string::npos)
        << outcome.transcript;
    EXPECT_EQ(fs.files["INPUT.TXT"], kTwoLines);
  }
}

// Names the input file, on the real file system, as the processed-items file: as a link to it,
// or under its own name when it is read-only, so that it could not even be opened for writing.
void ExpectInputRefusedAsOutput(bool readOnly) {
  udcsplit::testing::TempDir dir;
  const std::string input = dir.File("INPUT.TXT");
  udcsplit::testing::WriteFile(input, kTwoLines);
  std::string output = input;
  if (readOnly) {
    ASSERT_EQ(chmod(input.c_str(), 0444), 0);
  } else {
    output = dir.File("LINK.TXT");
    ASSERT_EQ(symlink(input.c_str(), output.c_str()), 0);
  }
  ScriptedConsole console({"", input, output});
  FixedClock clock;
  SystemFileSystem files;
  const int status = RunProgram(console, clock, files);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(console.transcript(),
            Dialog("", input, output) + kOpening + ErrorReport(55, "Start", 0) + kExitPrompt);
  EXPECT_EQ(udcsplit::testing::ReadFile(input), kTwoLines);
}

TEST(RunProgram, OnRealFilesALinkToTheInputIsRefusedAsAnOutput) {
  ExpectInputRefusedAsOutput(false);
}

TEST(RunProgram, OnRealFilesAReadOnlyInputIsRefusedAsAnOutputAsTheInput) {
  // Permissions do not stop root from writing.
  udcsplit::testing::RunUnprivileged([] { ExpectInputRefusedAsOutput(true); });
}

TEST(RunProgram, TwoNamesOfOneOutputShareItInCallOrder) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  fs.aliases["ok2"] = "OK.TXT";
  const Outcome outcome = RunWith(fs, {"", "", "", "", "ok2", ""});

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.transcript, Dialog("", "", "", "", "ok2", "") + kOpening + kStarting + "\n" +
                                    Summary("OK.TXT", "PROBLEMS.TXT", "ok2") + kExitPrompt);
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines},
                             {"PROBLEMS.TXT", "A2 %621'1\r\n"},
                             // The record of line 1 stands twice: once as the record, once as
                             // the log line after the writer's line.
                             {"OK.TXT", TwoLinesLog("A1 %621.3\r\nA1 %621.3\r\n")}}));
}

TEST(RunProgram, AProblemRecordReachesItsFileBeforeItsLogLines) {
  // With the problem-items file and the log as one file, the record comes first.
  MemoryFileSystem fs = WithInput("A2 621'1\r\n");
  fs.aliases["both"] = "NAPLO.TXT";
  const Outcome outcome = RunWith(fs, {"", "", "", "both", "", ""});

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs.files["NAPLO.TXT"],
            kHeader +
                "   \r\n"
                "Sor szama:  1 \r\n"
                "A2 621'1\r\n"
                "A fajlvege mutato erteke: -1 \r\n"
                "Az elemzendo sor: 621'1\r\n"
                "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                "Problema! Aposztrofos alosztas.\r\n"
                "A2 %621'1\r\n"
                "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: \r\n"
                "A2 %621'1\r\n"
                "Elfogyott a sor.\r\n"
                "Nincs tobb beolvasando sor.\r\n");
}

// Lines "A00001 621.3" ... : enough of them that their records and log lines cannot all wait in
// memory until the run end.
constexpr int kManyLines = 40000;

std::string Id(long line) {
  char id[32];
  std::snprintf(id, sizeof id, "A%05ld", line);
  return id;
}

std::string ManyLines() {
  std::string input;
  for (long i = 1; i <= kManyLines; ++i) input += Id(i) + " 621.3\r\n";
  return input;
}

// The log of the lines up to `last`, without the "Elfogyott a sor." of `last`.
std::string ManyLinesLog(long last) {
  std::string log(kHeader);
  for (long i = 1; i <= last; ++i) {
    log += "   \r\nSor szama:  " + std::to_string(i) + " \r\n" + Id(i) +
           " 621.3\r\n"
           "A fajlvege mutato erteke:  0 \r\n"
           "Az elemzendo sor: 621.3\r\n"
           "Ez a sor egy fotablazati szammal kezdodik.\r\n"
           "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n" +
           Id(i) + " %621.3\r\n";
    if (i < last) log += "Elfogyott a sor.\r\n";
  }
  return log;
}

// The report line "A legutoljara beolvasott sor szama: " in the number form, its number read.
long ReportedLine(const std::string& transcript) {
  const std::string label = "A legutoljara beolvasott sor szama:  ";
  const size_t at = transcript.find(label);
  if (at == std::string::npos) return -1;
  return std::stol(transcript.substr(at + label.size()));
}

TEST(RunProgram, AWriteFailureMidRunEndsInTheErrorReport) {
  MemoryFileSystem fs = WithInput(ManyLines());
  fs.failures["OK.TXT"] = {.okBytes = 10, .writeError = kErrorDiskFull};
  // No note of the journal comes due, which would find the failure first.
  const Outcome outcome = RunWith(fs, {}, {}, 0);

  const long failedAt = ReportedLine(outcome.transcript);
  ASSERT_GT(failedAt, 1) << outcome.transcript;
  ASSERT_LT(failedAt, kManyLines);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                    ErrorReport(61, "WriteOutLine szubrutin", failedAt) +
                                    kExitPrompt);

  // The log holds everything up to the record that could not be stored.
  const std::string log = ManyLinesLog(failedAt);
  EXPECT_TRUE(fs.files["NAPLO.TXT"] == log)
      << "log of " << fs.files["NAPLO.TXT"].size() << " bytes, expected " << log.size()
      << "; it ends with [" << fs.files["NAPLO.TXT"].substr(fs.files["NAPLO.TXT"].size() - 200)
      << "]";
  EXPECT_EQ(fs.files["OK.TXT"], "A00001 %62");
  EXPECT_EQ(fs.files["PROBLEMS.TXT"], "");
}

// A note of the journal puts the files on the disk first: a failure that it finds is reported at
// the line just finished, in the step between two lines.
TEST(RunProgram, AWriteFailureFoundByAJournalNoteIsReportedBetweenTwoLines) {
  MemoryFileSystem fs = WithInput(ManyLines());
  fs.failures["OK.TXT"] = {.okBytes = 10, .writeError = kErrorDiskFull};
  const Outcome outcome = RunWith(fs);

  const long failedAt = ReportedLine(outcome.transcript);
  ASSERT_GT(failedAt, 1) << outcome.transcript;
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                    ErrorReport(61, "megszakit\xF3 szubrutin", failedAt) +
                                    kExitPrompt);
  EXPECT_EQ(fs.files["OK.TXT"], "A00001 %62");
}

TEST(RunProgram, AFailureOnlyAtTheFinalCloseIsReportedAndNothingIsLost) {
  for (const std::string failing : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    SCOPED_TRACE(failing);
    MemoryFileSystem fs = WithInput(kTwoLines);
    fs.failures[failing] = {.writeError = kErrorDiskFull, .onClose = true};
    const Outcome outcome = RunWith(fs);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting + "\n" +
                                      ErrorReport(61, "Befejezo szubrutin", 2) + kExitPrompt);
    ExpectFilesAndJournal(fs,
                          Files{{"INPUT.TXT", kTwoLines},
                                {"OK.TXT", "A1 %621.3\r\n"},
                                {"PROBLEMS.TXT", "A2 %621'1\r\n"},
                                {"NAPLO.TXT", TwoLinesLog()}},
                          {Note(0, 0, 0, 0)});
  }
}

TEST(RunProgram, AFailureAtTheCloseAfterAStopBetweenLinesIsReportedToo) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  fs.failures["NAPLO.TXT"] = {.writeError = kErrorDiskFull, .onClose = true};
  const Outcome outcome =
      RunWith(fs, {}, [](ScriptedConsole& console) { console.PressKeyAtPoll(6); });

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                    ErrorReport(61, "Befejezo szubrutin", 1) + kExitPrompt);
  EXPECT_EQ(fs.files["NAPLO.TXT"], kHeader + TwoLinesFirst());
  EXPECT_EQ(fs.files["OK.TXT"], "A1 %621.3\r\n");
}

TEST(RunProgram, ALogFailureMidRunKeepsTheRecordsWrittenBeforeIt) {
  MemoryFileSystem fs = WithInput(ManyLines());
  fs.failures["NAPLO.TXT"] = {.okBytes = 100, .writeError = kErrorDiskFull};
  const Outcome outcome = RunWith(fs);

  const long failedAt = ReportedLine(outcome.transcript);
  ASSERT_GT(failedAt, 1) << outcome.transcript;
  ASSERT_LT(failedAt, kManyLines);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.transcript.find(kStarting + "Hiba! Szama: 61 \nHelye: "), std::string::npos)
      << outcome.transcript;
  EXPECT_EQ(outcome.transcript.find("sikeresen"), std::string::npos);
  EXPECT_EQ(fs.files["NAPLO.TXT"], ManyLinesLog(1).substr(0, 100));

  // Every line before the failing one has its record; the failing one may have it.
  std::string records;
  for (long i = 1; i < failedAt; ++i) records += Id(i) + " %621.3\r\n";
  const std::string& ok = fs.files["OK.TXT"];
  EXPECT_TRUE(ok == records || (ok.size() == records.size() + 15 && ok.starts_with(records)))
      << "records of " << ok.size() << " bytes for the failure in line " << failedAt;
}

TEST(RunProgram, CtrlCDuringTheDialogEndsTheProgramAtOnce) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  const Outcome outcome =
      RunWith(fs, {}, [](ScriptedConsole& console) { console.InterruptNextRead(); });

  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.transcript, DialogUpTo({""}));
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
}

TEST(RunProgram, LineEndsOfEveryKindAndCtrlZEndTheInput) {
  // A bare LF ends a line too, and Ctrl-Z ends its line and the input.
  for (const std::string input :
       {"A1 5\nA2 5\x1Ajunk\r\nA3 5\r\n", "A1 5\n\rA2 5\r\n\x1A", "A1 5\r\n\nA2 5"}) {
    SCOPED_TRACE(input);
    MemoryFileSystem fs = WithInput(input);
    const Outcome outcome = RunWith(fs);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fs.files["OK.TXT"], "A1 %5\r\nA2 %5\r\n");
    EXPECT_EQ(fs.files["NAPLO.TXT"], kHeader + kFiveFirst +
                                         "   \r\n"
                                         "Sor szama:  2 \r\n"
                                         "A2 5\r\n"
                                         "A fajlvege mutato erteke: -1 \r\n"
                                         "Az elemzendo sor: 5\r\n"
                                         "Ez a sor egy fotablazati szammal kezdodik.\r\n"
                                         "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
                                         "A2 %5\r\n"
                                         "Elfogyott a sor.\r\n"
                                         "Nincs tobb beolvasando sor.\r\n");
  }
}

TEST(RunProgram, CtrlCAtTheExitPromptEndsTheProgramWithOneLineEnd) {
  struct Case {
    std::string what;
    std::deque<std::string> answers;
    int exitPromptRead;
    std::string beforeExitPrompt;
  };
  const Case cases[] = {
      {"after a zero answer", {"0"}, 2, DialogUpTo({"0"})},
      {"after a whole run", {}, 7, Dialog() + kOpening + kStarting + "\n" + Summary()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs = WithInput(kTwoLines);
    const Outcome outcome = RunStopping(fs, c.answers, {.interruptAtRead = c.exitPromptRead});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript, c.beforeExitPrompt +
                                      "\n"
                                      "Nyomj meg egy billentyut a kilepeshez!"
                                      "\n");
  }
}

TEST(RunProgram, CtrlCAtALaterQuestionEndsTheProgramAtOnce) {
  MemoryFileSystem fs = WithInput(kTwoLines);
  const Outcome outcome = RunStopping(fs, {"#", "IN"}, {.interruptAtRead = 3});

  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.transcript, DialogUpTo({"#", "IN", ""}));
  EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
}

TEST(RunProgram, ASignalEndsTheProgramWithItsStatusAndKeepsWhatWasWritten) {
  for (const int signal : {15, 1}) {
    SCOPED_TRACE(::testing::Message() << "signal " << signal);
    {
      // During the dialog: nothing is opened.
      MemoryFileSystem fs = WithInput(kTwoLines);
      const Outcome outcome = RunStopping(fs, {}, {.signal = signal, .signalAtRead = 3});
      EXPECT_EQ(outcome.status, 128 + signal);
      EXPECT_EQ(outcome.transcript.find("Nyomj meg"), std::string::npos) << outcome.transcript;
      EXPECT_EQ(fs.files, (Files{{"INPUT.TXT", kTwoLines}}));
    }
    {
      // At the first poll, in the first scan step of line 1.
      MemoryFileSystem fs = WithInput(kTwoLines);
      const Outcome outcome = RunStopping(fs, {}, {.signal = signal});
      EXPECT_EQ(outcome.status, 128 + signal);
      EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting);
      ExpectFilesAndJournal(
          fs,
          Files{{"INPUT.TXT", kTwoLines},
                {"OK.TXT", ""},
                {"PROBLEMS.TXT", ""},
                {"NAPLO.TXT", kHeader + kTwoLinesFirstRead +
                                  "Az elemzendo sor: 621.3\r\n"
                                  "Ez a sor egy fotablazati szammal kezdodik.\r\n"}},
          {Note(0, 0, 0, 0), Note(0, 0, 0, kHeader.size())});
    }
  }
}

TEST(RunProgram, AFailureWhileAStoppedScanIsPutOnDiskIsReported) {
  // After a key in the scan, the records of the abandoned line still have to reach the disk; a
  // write or close that fails on the way goes to the error report like any other.
  constexpr std::string_view input = "A1 621 5\r\nA2 5\r\n";
  const MemoryFileSystem::Failure failures[] = {{.okBytes = 3, .writeError = kErrorDiskFull},
                                                {.writeError = kErrorDiskFull, .onClose = true}};
  for (const MemoryFileSystem::Failure& failure : failures) {
    SCOPED_TRACE(failure.onClose ? "failing close" : "failing write");
    MemoryFileSystem fs = WithInput(input);
    fs.failures["OK.TXT"] = failure;
    const Outcome outcome =
        RunWith(fs, {}, [](ScriptedConsole& console) { console.PressKeyAtPoll(5); });

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript,
              Dialog() + kOpening + kStarting +
                  ErrorReport(61, "Fotablazati szam veget kereso ciklus kezdete", 1) + kExitPrompt);
    EXPECT_EQ(fs.files["OK.TXT"], failure.onClose ? "A1 %621\r\n" : "A1 ");
  }
}

TEST(RunProgram, AnInputLinePastTheLongestTextIsError15WhenRead) {
  const std::string input = "A1 5\r\n" + std::string(32768, '1') + "\r\nC3 5\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                    ErrorReport(15, "megszakit\xF3 szubrutin", 2) + kExitPrompt);
  EXPECT_EQ(fs.files["OK.TXT"], "A1 %5\r\n");
  EXPECT_TRUE(fs.files["NAPLO.TXT"] == kHeader + kFiveFirst)
      << fs.files["NAPLO.TXT"].substr(0, 400);
}

TEST(RunProgram, AFirstLinePastTheLongestTextIsReportedAtStart) {
  const std::string input = std::string(32768, '1') + "\r\n";
  MemoryFileSystem fs = WithInput(input);
  const Outcome outcome = RunWith(fs);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.transcript,
            Dialog() + kOpening + kStarting + ErrorReport(15, "Start", 1) + kExitPrompt);
  EXPECT_EQ(fs.files["NAPLO.TXT"], kHeader);
}

TEST(RunProgram, ARecordPastTheLongestTextIsError15WhereItIsBuilt) {
  // "A1 " + "%" + the number: 32767 bytes still fit, 32768 do not.
  for (const size_t digits : {32763u, 32764u}) {
    SCOPED_TRACE(::testing::Message() << digits << " digits");
    const std::string number(digits, '1');
    const std::string line = "A1 " + number;
    MemoryFileSystem fs = WithInput(line + "\r\n");
    const Outcome outcome = RunWith(fs);

    std::string log = kHeader +
                      "   \r\n"
                      "Sor szama:  1 \r\n" +
                      line +
                      "\r\n"
                      "A fajlvege mutato erteke: -1 \r\n"
                      "Az elemzendo sor: " +
                      number +
                      "\r\n"
                      "Ez a sor egy fotablazati szammal kezdodik.\r\n";
    if (digits == 32763) {
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.transcript,
                Dialog() + kOpening + kStarting + "\n" + Summary() + kExitPrompt);
      EXPECT_TRUE(fs.files["OK.TXT"] == "A1 %" + number + "\r\n");
      log +=
          "FELDOLGOZVA! A feldolgozott tetelekhez irni: \r\n"
          "A1 %" +
          number +
          "\r\n"
          "Elfogyott a sor.\r\n"
          "Nincs tobb beolvasando sor.\r\n";
    } else {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.transcript, Dialog() + kOpening + kStarting +
                                        ErrorReport(15, "fotablazat vege", 1) + kExitPrompt);
      EXPECT_EQ(fs.files["OK.TXT"], "");
    }
    EXPECT_TRUE(fs.files["NAPLO.TXT"] == log)
        << "log of " << fs.files["NAPLO.TXT"].size() << " bytes, expected " << log.size();
  }
}

}  // namespace
}  // namespace udcsplit
