// Batch mode of the built binary: each option set against a dialog run with the same answers,
// literal values, "-" for the standard streams, the usage errors, help and version.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "support/binary_runner.h"
#include "support/summary.h"

namespace udcsplit {
namespace {

namespace fs = std::filesystem;
using udcsplit::testing::Fixture;
using udcsplit::testing::MaskRunStamps;
using udcsplit::testing::ReadFile;
using udcsplit::testing::RunUdcsplit;
using udcsplit::testing::RunUdcsplitWith;
using udcsplit::testing::SummaryLines;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;
using Files = std::map<std::string, std::string>;

const std::string kInput = Fixture("mixed_notations/setup/INPUT.TXT");
const std::string kTryHelp = "Try 'udcsplit --help' for more information.\n";

// Every file in `dir` with its bytes, the run stamps of logs masked.
Files FilesIn(const TempDir& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename();
    files[name] = MaskRunStamps(ReadFile(entry.path()));
  }
  return files;
}

struct SameAsDialogCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string answers;  // the dialog's six answer lines for the same run
  std::string inputName = "INPUT.TXT";
};

// The records and the log of a batch run are byte for byte those of the dialog with the same
// answers, and its console is the summary alone, on standard error.
TEST(Batch, EveryOptionSetWritesWhatTheDialogWritesWithTheSameAnswers) {
  const SameAsDialogCase cases[] = {
      {"input only", {"INPUT.TXT"}, ""},
      {"a switch only", {"--no-progress"}, ""},
      {"short forms",
       {"-p", "#", "-o", "rec.txt", "-P", "prob.txt", "-l", "log.txt", "-s", "4", "in put.txt"},
       "#\nin put.txt\nrec.txt\nprob.txt\nlog.txt\n4\n",
       "in put.txt"},
      {"long forms, INPUT first",
       {"in.txt", "--prefix=$$", "--ok=a.txt", "--problems=b.txt", "--log=c.txt", "--start=12"},
       "$$\nin.txt\na.txt\nb.txt\nc.txt\n12\n",
       "in.txt"},
      {"abbreviated long forms, values in the next argument",
       {"--pre", "&", "--st", "0", "--ok", "same.txt", "--prob", "same.txt"},
       "&\n\nsame.txt\nsame.txt\n\n00\n"},
      {"a start line past the end", {"-s", "99999"}, "\n\n\n\n\n99999\n"},
  };
  for (const SameAsDialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dialog;
    TempDir batch;
    WriteFile(dialog.File(c.inputName), kInput);
    WriteFile(batch.File(c.inputName), kInput);
    ASSERT_EQ(RunUdcsplit(dialog.path(), c.answers).status, 0);
    const auto result = RunUdcsplitWith(batch.path(), c.arguments);

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(FilesIn(batch), FilesIn(dialog));
  }
}

TEST(Batch, TheConsoleIsTheSummaryOnStandardErrorAndQuietLeavesItOut) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), kInput);
  const auto loud = RunUdcsplitWith(dir.path(), {"-o", "r.txt"});
  EXPECT_EQ(loud.status, 0);
  EXPECT_EQ(loud.out, "");
  EXPECT_EQ(loud.err, SummaryLines("r.txt", "PROBLEMS.TXT", "NAPLO.TXT"));
  const auto quiet = RunUdcsplitWith(dir.path(), {"-q"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");
  EXPECT_NE(ReadFile(dir.File("OK.TXT")), "");
}

// What the dialog would read as an exit, a cut at a comma or quotes is an ordinary value here.
TEST(Batch, ValuesAreTakenLiterally) {
  TempDir dir;
  WriteFile(dir.File("INPUT.TXT"), "A1 621.3\r\n");
  const auto result = RunUdcsplitWith(dir.path(), {"-p", "0", "--ok=a, \"b\"", "-P", ""});
  EXPECT_EQ(result.status, 1);  // the empty name of the problem-items file is error 64
  EXPECT_EQ(result.err,
            "Hiba! Szama: 64 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n");
  EXPECT_EQ(ReadFile(dir.File("a, \"b\"")), "");

  ASSERT_EQ(RunUdcsplitWith(dir.path(), {"-p", "0", "--ok=a, \"b\"", "-q"}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("a, \"b\"")), "A1 0621.3\r\n");
}

// "-" as INPUT is standard input, and every output named "-" is standard output, in call order;
// no file named "-" appears.
TEST(Batch, ADashReadsStandardInputAndWritesStandardOutput) {
  TempDir dialog;
  WriteFile(dialog.File("INPUT.TXT"), kInput);
  ASSERT_EQ(RunUdcsplit(dialog.path(), "").status, 0);
  ASSERT_EQ(RunUdcsplit(dialog.path(), "\n\nALL.TXT\nALL.TXT\nALL.TXT\n").status, 0);
  const Files expected = FilesIn(dialog);

  TempDir dir;
  const auto records = RunUdcsplitWith(dir.path(), {"-o", "-", "-"}, kInput);
  EXPECT_EQ(records.status, 0);
  EXPECT_EQ(records.out, expected.at("OK.TXT"));
  EXPECT_EQ(records.err, SummaryLines("-", "PROBLEMS.TXT", "NAPLO.TXT"));
  EXPECT_EQ(MaskRunStamps(ReadFile(dir.File("NAPLO.TXT"))), expected.at("NAPLO.TXT"));
  EXPECT_FALSE(fs::exists(dir.File("-")));

  TempDir shared;
  const auto all = RunUdcsplitWith(shared.path(), {"-q", "-o-", "-P-", "-l-", "-"}, kInput);
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(MaskRunStamps(all.out), expected.at("ALL.TXT"));
  EXPECT_EQ(fs::directory_iterator(shared.path()), fs::directory_iterator());
}

TEST(Batch, ARunTimeErrorIsTheErrorReportOnStandardErrorWithoutTheExitPrompt) {
  TempDir dir;
  const auto result = RunUdcsplitWith(dir.path(), {"missing.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "Hiba! Szama: 53 \nHelye: Start\nA legutoljara beolvasott sor szama:  0 \n");
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string problem;
};

TEST(Batch, AUsageErrorNamesItsProblemEndsWith64AndTouchesNoFile) {
  const UsageCase cases[] = {
      {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
      {{"--frobnicate=3"}, "unrecognized option '--frobnicate'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"--quiet", "-xq"}, "invalid option -- 'x'"},
      {{"--p=x"}, "option '--p' is ambiguous"},
      {{"--quiet=yes"}, "option '--quiet' doesn't allow an argument"},
      {{"--ok"}, "option '--ok' requires an argument"},
      {{"-q", "-o"}, "option requires an argument -- 'o'"},
      {{"-qP"}, "option requires an argument -- 'P'"},
      {{"--start=abc"}, "option '--start' needs a whole number, not 'abc'"},
      {{"-s", "2.5"}, "option '--start' needs a whole number, not '2.5'"},
      {{"-s", "-1"}, "option '--start' needs a whole number, not '-1'"},
      {{"--start="}, "option '--start' needs a whole number, not ''"},
      {{"-s", "99999999999999999999"},
       "option '--start' needs a whole number, not '99999999999999999999'"},
      {{"--input-format=csv"},
       "option '--input-format' takes one of text, iso2709, marcxml, not 'csv'"},
      {{"--udc-field", "081"}, "option '--udc-field' takes one of 080, 675, not '081'"},
      // Never narrowed to fewer bits: these once ran on one thread and on the default.
      {{"--jobs=4294967297"}, "option '--jobs' takes at most 64 threads, not '4294967297'"},
      {{"-j", "2147483648"}, "option '--jobs' takes at most 64 threads, not '2147483648'"},
      {{"--jobs=65"}, "option '--jobs' takes at most 64 threads, not '65'"},
      // The journal says what the resumed run was asked: nothing else may say otherwise.
      {{"--resume", "-o", "x"},
       "option '--resume' takes no option but --log, and no INPUT: '--ok'"},
      {{"--resume", "a.txt"}, "option '--resume' takes no option but --log, and no INPUT: 'a.txt'"},
      {{"--marc-charset=no-such-set"},
       "option '--marc-charset' names no known character set: 'no-such-set'"},
      {{"a.txt", "b.txt"}, "extra operand 'b.txt'"},
      {{"-", "--", "-x"}, "extra operand '-x'"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.problem);
    TempDir dir;
    WriteFile(dir.File("INPUT.TXT"), kInput);
    WriteFile(dir.File("a.txt"), kInput);
    const auto result = RunUdcsplitWith(dir.path(), c.arguments, "typed\n");
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "udcsplit: " + c.problem + "\n" + kTryHelp);
    EXPECT_EQ(FilesIn(dir).size(), 2u);
  }
}

TEST(Batch, HelpListsEveryOptionAndVersionNamesTheRelease) {
  TempDir dir;
  const auto help = RunUdcsplitWith(dir.path(), {"--help"}, "", {{"LC_ALL", "C"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: udcsplit [OPTION]... [INPUT]\n")) << help.out;
  for (const OptionRow& row : OptionRows()) {
    const std::string form = "--" + std::string(row.longName);
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
  }
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-h", "--frobnicate"}).status, 64);
  EXPECT_EQ(RunUdcsplitWith(dir.path(), {"-q", "-h"}).out, help.out);

  const auto version = RunUdcsplitWith(dir.path(), {"-V"}, "", {{"LC_ALL", "C"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "udcsplit " UDCSPLIT_VERSION
                         "\n"
                         "Copyright (c) The udcsplit developers. License: MIT.\n");
  EXPECT_EQ(fs::directory_iterator(dir.path()), fs::directory_iterator());
}

}  // namespace
}  // namespace udcsplit

namespace udcsplit {
namespace {

const udcsplit::testing::Environment kHungarian = {
    {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "hu"}, {"TEXTDOMAINDIR", UDCSPLIT_LOCALE_DIR}};

// The program as the build tree holds it (as scripts/run starts it) finds its catalogue beside
// itself, without TEXTDOMAINDIR.
TEST(InHungarian, TheBuildTreesProgramFindsItsCatalogue) {
  TempDir dir;
  const auto help =
      RunUdcsplitWith(dir.path(), {"--help"}, "",
                      {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "hu"}, {"TEXTDOMAINDIR", ""}});
  EXPECT_TRUE(help.out.starts_with("Használat: udcsplit [KAPCSOLÓ]... [BEMENET]\n")) << help.out;
}

TEST(InHungarian, HelpVersionAndUsageErrorsAreTranslated) {
  TempDir dir;
  const auto help = RunUdcsplitWith(dir.path(), {"--help"}, "", kHungarian);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Használat: udcsplit [KAPCSOLÓ]... [BEMENET]\n")) << help.out;
  EXPECT_NE(help.out.find("  -o, --ok=FILE         a feldolgozott tételek állománya "
                          "(alapértelmezés: OK.TXT)\n"),
            std::string::npos)
      << help.out;
  const auto version = RunUdcsplitWith(dir.path(), {"--version"}, "", kHungarian);
  EXPECT_EQ(version.out,
            "udcsplit " UDCSPLIT_VERSION "\nCopyright (c) The udcsplit developers. Licenc: MIT.\n");
  const auto usage = RunUdcsplitWith(dir.path(), {"-s", "x"}, "", kHungarian);
  EXPECT_EQ(usage.status, 64);
  EXPECT_EQ(usage.err,
            "udcsplit: a(z) '--start' kapcsoló értéke egész szám legyen, nem 'x'\n"
            "További információ: 'udcsplit --help'.\n");
}

// The language changes only the new texts: the dialog, its answers, the log and the records
// keep every byte.
TEST(InHungarian, TheDialogAndEveryFileStayByteForByteTheSame) {
  const fs::path fixture = fs::path(UDCSPLIT_FIXTURES) / "start_line";
  TempDir dir;
  fs::copy_file(fixture / "setup" / "INPUT.TXT", dir.File("INPUT.TXT"));
  const auto result = RunUdcsplitWith(dir.path(), {}, ReadFile(fixture / "answers"), kHungarian);
  EXPECT_EQ(std::to_string(result.status) + "\n", ReadFile(fixture / "status"));
  EXPECT_EQ(result.out, ReadFile(fixture / "expected" / "console"));
  for (const char* name : {"OK.TXT", "PROBLEMS.TXT", "NAPLO.TXT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MaskRunStamps(ReadFile(dir.File(name))), ReadFile(fixture / "expected" / name));
  }
}

}  // namespace
}  // namespace udcsplit
