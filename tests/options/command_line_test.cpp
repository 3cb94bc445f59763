// The command line as getopt_long reads it: what each argument list sets, and what it refuses.
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/option_table.h"

namespace udcsplit {
namespace {

// The fields an argument list may change, as one readable line.
std::string Dump(const Options& o) {
  return "batch=" + std::to_string(o.batch) + " prefix=" + o.prefix + " input=" + o.input +
         " ok=" + o.ok + " problems=" + o.problems + " log=" + o.log +
         " start=" + std::to_string(o.startLine) + " quiet=" + std::to_string(o.quiet) +
         " noProgress=" + std::to_string(o.noProgress);
}

struct ParseCase {
  std::vector<std::string> arguments;
  std::string options;
};

TEST(ParseArguments, EachArgumentListSetsItsFields) {
  const std::string kDefaults =
      " prefix=% input=INPUT.TXT ok=OK.TXT problems=PROBLEMS.TXT log=NAPLO.TXT start=1 quiet=0"
      " noProgress=0";
  const ParseCase cases[] = {
      {{}, "batch=0" + kDefaults},
      {{"--"}, "batch=1" + kDefaults},
      {{"-qs7", "-pX", "in"},
       "batch=1 prefix=X input=in ok=OK.TXT problems=PROBLEMS.TXT log=NAPLO.TXT start=7 quiet=1"
       " noProgress=0"},
      // Options after INPUT are still options; after "--" everything is INPUT.
      {{"in", "--no-p", "-o", "-"},
       "batch=1 prefix=% input=in ok=- problems=PROBLEMS.TXT log=NAPLO.TXT start=1 quiet=0"
       " noProgress=1"},
      {{"--", "-q"},
       "batch=1 prefix=% input=-q ok=OK.TXT problems=PROBLEMS.TXT log=NAPLO.TXT start=1 quiet=0"
       " noProgress=0"},
      // A value that looks like an option is a value; the last of two wins.
      {{"--log", "--quiet", "-l", "L", "--problems="},
       "batch=1 prefix=% input=INPUT.TXT ok=OK.TXT problems= log=L start=1 quiet=0"
       " noProgress=0"},
      {{"--start=0012", "--prefix", ""},
       "batch=1 prefix= input=INPUT.TXT ok=OK.TXT problems=PROBLEMS.TXT log=NAPLO.TXT start=12"
       " quiet=0 noProgress=0"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseArguments(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.problem;
    EXPECT_EQ(Dump(line.options), c.options);
  }
}

TEST(ParseArguments, HelpAndVersionWinOverARunButNotOverAUsageError) {
  EXPECT_EQ(ParseArguments({"in", "--version", "-q"}).action, CommandLine::Action::kVersion);
  EXPECT_EQ(ParseArguments({"-V", "--he"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(ParseArguments({"--help", "a", "b"}).action, CommandLine::Action::kUsageError);
}

// Every row is reachable by its long form and, where it has one, its short form.
TEST(ParseArguments, EveryRowOfTheTableIsAnOption) {
  for (const OptionRow& row : OptionRows()) {
    SCOPED_TRACE(row.longName);
    std::vector<std::string> longForm{"--" + std::string(row.longName)};
    if (row.TakesValue()) longForm.push_back("5");
    EXPECT_NE(ParseArguments(longForm).action, CommandLine::Action::kUsageError);
    if (row.shortName == 0) continue;
    std::vector<std::string> shortForm{std::string{'-', row.shortName}};
    if (row.TakesValue()) shortForm.push_back("5");
    EXPECT_NE(ParseArguments(shortForm).action, CommandLine::Action::kUsageError);
  }
}

TEST(HelpText, GivesEveryRowOneLineWithItsDefault) {
  const std::string help = HelpText();
  EXPECT_NE(help.find("  -o, --ok=FILE         the processed-items file (default: OK.TXT)\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("      --no-progress     no progress line on a terminal\n"),
            std::string::npos)
      << help;
}

}  // namespace
}  // namespace udcsplit
