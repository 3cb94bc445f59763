// The built binary and the journal it keeps: recovery that knows which files a journal describes
// and refuses what it cannot know, the ends of a run that leave the files known, --resume, and
// the failures that once reported success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary_runner.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::FileExists;
using testing::ManyLines;
using testing::ReadFile;
using testing::RecoverIn;
using testing::RunOptions;
using testing::RunUdcsplit;
using testing::RunUdcsplitWith;
using testing::StreamsResult;
using testing::TempDir;
using testing::WriteFile;

// `count` lines, line `shortAt` (when above 0) shorter than the item id width: error 5 there.
std::string LinesWithAShortOne(int count, int shortAt) {
  std::string input = ManyLines(count);
  if (shortAt <= 0) return input;
  size_t at = 0;
  for (int k = 1; k < shortAt; ++k) at = input.find('\n', at) + 1;
  const size_t end = input.find('\n', at);
  return input.replace(at, end - at, "X\r");
}

// The files of a folder, by name.
std::map<std::string, std::string> Files(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    files[entry.path().filename()] = ReadFile(entry.path());
  }
  return files;
}

// A run with dated names that ends in an error leaves its journal; the next day's names are the
// defaults. Recovery given the defaults refuses and names the journal's files; given the right
// ones it recovers.
TEST(Journal, RecoveryGivenOtherFilesThanItsRunsRefusesAndChangesNothing) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), LinesWithAShortOne(3000, 2000));
  WriteFile(dir.File("OK.TXT"), "from an earlier run\r\n");
  WriteFile(dir.File("PROBLEMS.TXT"), "from an earlier run too\r\n");
  const std::vector<std::string> dated = {"-o", "ok-day.txt", "-P", "problems-day.txt",
                                          "-l", "log-day.txt"};
  std::vector<std::string> run = dated;
  run.push_back("INPUT.TXT");
  ASSERT_EQ(RunUdcsplitWith(dir.path(), run).status, 1);
  ASSERT_TRUE(FileExists(dir.File("log-day.txt.journal")));
  const auto before = Files(dir);

  const StreamsResult forgotten = RunUdcsplitWith(dir.path(), {"--recover", "-l", "log-day.txt"});
  EXPECT_EQ(forgotten.status, 1);
  EXPECT_EQ(forgotten.out,
            "The journal log-day.txt.journal describes other files than these: ok-day.txt, "
            "problems-day.txt, log-day.txt. Nothing was changed. Name them: udcsplit --recover -o "
            "ok-day.txt -P problems-day.txt -l log-day.txt\n");
  EXPECT_EQ(Files(dir), before);

  EXPECT_EQ(RecoverIn(dir.path(), dated), "2000");
}

// Files of the journal's own names that are other files (a copy put back after the crash) are
// not called other names: recovery says they were replaced, and changes nothing.
TEST(Journal, FilesOfItsNamesPutBackFromACopyAreToldApart) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), LinesWithAShortOne(3000, 2000));
  ASSERT_EQ(RunUdcsplitWith(dir.path(), {"INPUT.TXT"}).status, 1);
  const std::string records = ReadFile(dir.File("OK.TXT"));
  // A new file of the same bytes, made before the old one goes (so that it is another inode).
  WriteFile(dir.File("OK.copy"), records);
  fs::rename(dir.File("OK.copy"), dir.File("OK.TXT"));
  const auto before = Files(dir);
  const StreamsResult put = RunUdcsplitWith(dir.path(), {"--recover"});
  EXPECT_EQ(put.status, 1);
  EXPECT_EQ(put.out,
            "The journal NAPLO.TXT.journal names these files, but they are not the files its run "
            "wrote: they were moved, replaced or restored from a copy since. Nothing was "
            "changed.\n");
  EXPECT_TRUE(Files(dir) == before);
}

// A table or records written back under the journal's name would be the journal: error 55, and
// nothing that the run made is left.
TEST(Journal, AnOutputNamedLikeTheJournalIsError55) {
  for (const char* option : {"--table=NAPLO.TXT.journal", "--marc-out=NAPLO.TXT.journal"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), ManyLines(10));
    const StreamsResult result = RunUdcsplitWith(dir.path(), {option, "INPUT.TXT"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Hiba! Szama: 55 \nHelye: Start\n"), std::string::npos) << result.err;
    EXPECT_EQ(Files(dir).size(), 1u) << "only the input";
  }
}

// A run started on files whose journal says a run did not finish would splice its records on:
// error 58 at Start, a hint in batch mode, and the files as they were. Recovery lets it go on.
TEST(Journal, ARunOnFilesWhoseRunDidNotFinishIsError58UntilRecovered) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), LinesWithAShortOne(100, 50));
  ASSERT_EQ(RunUdcsplitWith(dir.path(), {"INPUT.TXT"}).status, 1);
  WriteFile(dir.File("INPUT.TXT"), ManyLines(100));
  const auto before = Files(dir);

  const StreamsResult refused = RunUdcsplitWith(dir.path(), {"-s", "50", "INPUT.TXT"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "Hiba! Szama: 58 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n"
            "udcsplit: the journal NAPLO.TXT.journal says that an earlier run on these files did "
            "not finish. Go on with it: udcsplit --resume -l NAPLO.TXT (or take its files back: "
            "udcsplit --recover -o OK.TXT -P PROBLEMS.TXT -l NAPLO.TXT).\n");
  EXPECT_EQ(Files(dir), before);
  const auto dialog = RunUdcsplit(dir.path(), Answers({}));
  EXPECT_NE(dialog.console.find("Hiba! Szama: 58 \nHelye: Start\n"), std::string::npos);
  EXPECT_EQ(Files(dir), before);

  ASSERT_EQ(RecoverIn(dir.path()), "50");
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-s", "50", "INPUT.TXT"}).status, 0);
  EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal")));
}

// A journal that a power cut or another program left empty or damaged says nothing of where the
// files end: recovery refuses and changes nothing, where it once said "nothing to recover".
TEST(Journal, AJournalThatCannotBeReadIsRefused) {
  const std::string cases[] = {"", "garbage\r\n", "udcsplit journal 1\r\n0 0 0 0 59857d87\r\n",
                               "udcsplit journal 2\r\nfile ok 1 2 4f4b\r\n"};
  for (const std::string& journal : cases) {
    SCOPED_TRACE("journal [" + journal + "]");
    TempDir dir;
    WriteFile(dir.File("OK.TXT"), "A1 %5\r\n");
    WriteFile(dir.File("NAPLO.TXT"), "   \r\n03-15-1995 - 14:05:09\r\n   \r\nSor szama:  1 \r\n");
    WriteFile(dir.File("NAPLO.TXT.journal"), journal);
    const auto before = Files(dir);
    const StreamsResult result = RunUdcsplitWith(dir.path(), {"--recover"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "The journal NAPLO.TXT.journal cannot be read: it is empty or damaged, so where "
              "the files' last whole line ends is not known. Nothing was changed.\n");
    EXPECT_EQ(Files(dir), before);
  }
}

// At an error the journal notes the end of the last whole line: recovery cuts only the failing
// line's own part and names that line, on one thread and on several.
TEST(ErrorEnd, RecoveryCutsOnlyTheFailingLinesPartAndNamesIt) {
  TempDir whole;
  WriteFile(whole.File("INPUT.TXT"), ManyLines(18010));
  ASSERT_EQ(RunUdcsplitWith(whole.path(), {"INPUT.TXT"}).status, 0);
  for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), LinesWithAShortOne(20000, 18011));
    const StreamsResult failed = RunUdcsplitWith(dir.path(), {jobs, "INPUT.TXT"});
    ASSERT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Hiba! Szama: 5 "), std::string::npos) << failed.err;
    EXPECT_EQ(RecoverIn(dir.path()), "18011");
    EXPECT_TRUE(ReadFile(dir.File("OK.TXT")) == ReadFile(whole.File("OK.TXT")));
    EXPECT_TRUE(ReadFile(dir.File("PROBLEMS.TXT")) == ReadFile(whole.File("PROBLEMS.TXT")));
  }
}

// A writable log in a folder the user may not write: the journal cannot be made beside it, so the
// run goes on without one and its log says so; recovery then refuses, since nothing says where
// the files' lines end.
TEST(NoJournal, ALogInAFolderThatCannotBeWrittenRunsWithoutOneAndRecoveryRefuses) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(20));
  fs::create_directory(dir.File("var"));
  WriteFile(dir.File("var/log.txt"), "");
  ASSERT_EQ(chmod(dir.File("var/log.txt").c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.File("var").c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const auto run = RunUdcsplit(dir.path(), Answers({"", "", "", "", "var/log.txt"}),
                               RunOptions{.unprivileged = true});
  EXPECT_NE(run.console.find("A program sikeresen lefutott."), std::string::npos) << run.console;
  const std::string log = ReadFile(dir.File("var/log.txt"));
  EXPECT_EQ(log.substr(0, 5), "   \r\n");
  EXPECT_EQ(log.substr(28, 65),
            "Nincs helyreallitasi jegyzek: a naplo mappajaba nem lehet irni.\r\n");
  EXPECT_FALSE(FileExists(dir.File("var/log.txt.journal")));
  const auto before = Files(dir);
  const StreamsResult recovered = RunUdcsplitWith(dir.path(), {"--recover", "-l", "var/log.txt"});
  EXPECT_EQ(recovered.status, 1);
  EXPECT_NE(recovered.out.find("kept no journal"), std::string::npos) << recovered.out;
  EXPECT_EQ(Files(dir), before);
}

// --resume after a run that did not finish: recovery and the rest of the run in one step, as the
// journal describes it; the record files and the table come out as one uninterrupted run's.
TEST(Resume, GoesOnWithTheRunTheJournalDescribes) {
  const std::string input = ManyLines(150000);
  const std::vector<std::string> run = {
      "-o", "ok.txt", "-P", "pr.txt", "-l", "log.txt", "--table=table.csv", "in.txt"};
  TempDir whole;
  WriteFile(whole.File("in.txt"), input);
  ASSERT_EQ(RunUdcsplitWith(whole.path(), run).status, 0);

  // A run cut short by an error at line 100000, then the input mended.
  TempDir dir;
  WriteFile(dir.File("in.txt"), LinesWithAShortOne(150000, 100000));
  ASSERT_EQ(RunUdcsplitWith(dir.path(), run).status, 1);
  ASSERT_TRUE(FileExists(dir.File("log.txt.journal")));
  WriteFile(dir.File("in.txt"), input);

  const StreamsResult resumed = RunUdcsplitWith(dir.path(), {"--resume", "-l", "log.txt"});
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("The files now end with input line 99999.\n"), std::string::npos)
      << resumed.err;
  for (const char* name : {"ok.txt", "pr.txt", "table.csv"}) {
    EXPECT_TRUE(ReadFile(dir.File(name)) == ReadFile(whole.File(name))) << name;
  }
  EXPECT_FALSE(FileExists(dir.File("log.txt.journal")));

  TempDir none;
  const StreamsResult nothing = RunUdcsplitWith(none.path(), {"--resume"});
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.err,
            "Nothing to resume: there is no journal NAPLO.TXT.journal, so the last run on these "
            "files ended.\n");
}

// The log named otherwise than the run named it is the same log; and a run that read standard
// input cannot be resumed from it: it is recovered, and the message says how to go on.
TEST(Resume, TakesTheLogByItsFileAndRefusesToReadStandardInputAgain) {
  const std::string input = LinesWithAShortOne(3000, 2000);
  TempDir dir;
  WriteFile(dir.File("in.txt"), input);
  ASSERT_EQ(RunUdcsplitWith(dir.path(), {"-l", "log.txt", "in.txt"}).status, 1);
  WriteFile(dir.File("in.txt"), ManyLines(3000));
  const StreamsResult spelled = RunUdcsplitWith(dir.path(), {"--resume", "-l", "./log.txt"});
  EXPECT_EQ(spelled.status, 0) << spelled.err;
  EXPECT_NE(spelled.err.find("The files now end with input line 1999.\n"), std::string::npos)
      << spelled.err;

  TempDir piped;
  ASSERT_EQ(RunUdcsplitWith(piped.path(), {"-"}, input).status, 1);
  const StreamsResult again = RunUdcsplitWith(piped.path(), {"--resume"}, ManyLines(3000));
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("The files now end with input line 1999.\n"), std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("udcsplit: the run read its input from standard input, which cannot "
                           "be read again. The files are recovered: give the same data again "
                           "with -s 2000 and the run's other options.\n"),
            std::string::npos)
      << again.err;
  EXPECT_TRUE(FileExists(piped.File("NAPLO.TXT.journal"))) << "kept for the run that goes on";
}

// The journal's temporary name is never written over: not an output or the input of that name,
// not a link's target; only what the program itself left there is taken away.
TEST(Journal, ItsTemporaryNameWritesOverNothingButTheProgramsOwnLeftover) {
  {
    TempDir dir;
    WriteFile(dir.File("in.txt"), ManyLines(10));
    const StreamsResult run =
        RunUdcsplitWith(dir.path(), {"-o", "NAPLO.TXT.journal.new", "in.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Hiba! Szama: 55 \nHelye: Start\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("udcsplit: NAPLO.TXT.journal.new stands where the run makes its "
                           "journal, and is not written over."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal.new"))) << "the run made it, and took it";
  }
  {
    TempDir dir;
    WriteFile(dir.File("NAPLO.TXT.journal.new"), ManyLines(10));
    EXPECT_EQ(RunUdcsplitWith(dir.path(), {"NAPLO.TXT.journal.new"}).status, 1);
    EXPECT_EQ(ReadFile(dir.File("NAPLO.TXT.journal.new")), ManyLines(10)) << "the input stays";
  }
  {
    TempDir dir, elsewhere;
    WriteFile(dir.File("in.txt"), ManyLines(10));
    WriteFile(elsewhere.File("precious"), "keep me\r\n");
    fs::create_symlink(elsewhere.File("precious"), dir.File("NAPLO.TXT.journal.new"));
    EXPECT_EQ(RunUdcsplitWith(dir.path(), {"in.txt"}).status, 1);
    EXPECT_EQ(ReadFile(elsewhere.File("precious")), "keep me\r\n");
  }
  for (const std::string& left :
       {std::string(), std::string("udcsplit jour"),
        std::string("udcsplit journal 2\r\nfile ok") + std::string(9, '\0')}) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), ManyLines(10));
    WriteFile(dir.File("NAPLO.TXT.journal.new"), left);
    EXPECT_EQ(RunUdcsplitWith(dir.path(), {"in.txt"}).status, 0) << left.size();
    EXPECT_FALSE(FileExists(dir.File("NAPLO.TXT.journal.new")));
  }
}

// Every output the journal keeps beside the three files goes on, in a resumed run, from where the
// run cut short by an error left it: the file is the one an uninterrupted run writes.
TEST(Resume, GoesOnWithEveryOutputTheJournalKeeps) {
  std::string input;
  for (int line = 1; line <= 3000; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "%06d %s\r\n", line,
                  line % 7 == 0 ? "62..1(075" : "94(439)\"19\"=111");
    input += text;
  }
  std::string broken = input;
  broken.replace(broken.find("002000 "), 7, "X\r\n");
  for (const char* output : {"--check=kept", "--facets=kept", "--table=kept"}) {
    SCOPED_TRACE(output);
    TempDir whole;
    WriteFile(whole.File("in.txt"), input);
    ASSERT_EQ(RunUdcsplitWith(whole.path(), {output, "in.txt"}).status, 0);
    TempDir dir;
    WriteFile(dir.File("in.txt"), broken);
    ASSERT_EQ(RunUdcsplitWith(dir.path(), {output, "in.txt"}).status, 1);
    ASSERT_TRUE(FileExists(dir.File("NAPLO.TXT.journal")));
    WriteFile(dir.File("in.txt"), input);
    const StreamsResult resumed = RunUdcsplitWith(dir.path(), {"--resume"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_TRUE(ReadFile(dir.File("kept")) == ReadFile(whole.File("kept")));
  }
}

// A resumed run would write anew the records written back: it refuses before it touches them.
TEST(Resume, RefusesToWriteAnewTheRecordsWrittenBack) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(100));
  WriteFile(dir.File("split.mrc"), "records of an earlier run");
  const StreamsResult refused =
      RunUdcsplitWith(dir.path(), {"-s", "50", "--marc-out=split.mrc", "INPUT.TXT"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Hiba! Szama: 58 \nHelye: Start\n"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("Give --marc-out another name."), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(dir.File("split.mrc")), "records of an earlier run");
  EXPECT_FALSE(FileExists(dir.File("OK.TXT")));
}

// Success is never reported for what did not reach its place: records for a standard output
// that was closed at start are error 61 at Start, and a line to resume at that could not be
// shown is status 1.
TEST(Failures, ThatOnceReportedSuccessEndInAnError) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), ManyLines(10));
  const std::string binary = UDCSPLIT_BINARY;
  const StreamsResult closed = testing::RunProgramWith(
      "/bin/sh", dir.path(), {"-c", "exec '" + binary + "' -o - -l /dev/null INPUT.TXT >&-"});
  EXPECT_EQ(closed.status, 1);
  EXPECT_NE(closed.err.find("Hiba! Szama: 61 \nHelye: Start\n"), std::string::npos) << closed.err;

  if (FileExists("/dev/full")) {
    const StreamsResult full = testing::RunProgramWith(
        "/bin/sh", dir.path(), {"-c", "exec '" + binary + "' --recover >/dev/full"});
    EXPECT_EQ(full.status, 1);
  }
}

}  // namespace
}  // namespace udcsplit
