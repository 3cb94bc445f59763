// The command line as getopt_long reads it: what each argument list sets, and what it refuses.
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "platform/system_words.h"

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
  EXPECT_EQ(ParseArguments({"--recover", "-o", "R.TXT"}).action, CommandLine::Action::kRecover);
  EXPECT_EQ(ParseArguments({"--resume", "-l", "L.TXT"}).action, CommandLine::Action::kResume);
  EXPECT_EQ(ParseArguments({"--recover", "--help"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(ParseArguments({"-V", "--he"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(ParseArguments({"--help", "a", "b"}).action, CommandLine::Action::kUsageError);
}

// Every row is reachable by its long form and, where it has one, its short form.
TEST(ParseArguments, EveryRowOfTheTableIsAnOption) {
  for (const OptionRow& row : OptionRows()) {
    SCOPED_TRACE(row.longName);
    std::vector<std::string> longForm{"--" + std::string(row.longName)};
    // The options that take one of a few words get one of them.
    const std::string value = row.longName == "input-format" ? "text"
                              : row.longName == "udc-field"  ? "080"
                                                             : "5";
    if (row.TakesValue()) longForm.push_back(value);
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
  EXPECT_NE(help.find(std::string("      --no-progress     no progress line ") +
                      OnThisSystem("on a terminal", "in a console window") + "\n"),
            std::string::npos)
      << help;
}

}  // namespace
}  // namespace udcsplit

namespace udcsplit {
namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each "-x" and "--name" at the start of a help line, as the help lists them.
std::vector<std::string> OptionsListedBy(const std::string& help) {
  std::vector<std::string> listed;
  static const std::regex kOption("^  (?:(-[A-Za-z]), |    )(--[a-z-]+)", std::regex::multiline);
  for (auto it = std::sregex_iterator(help.begin(), help.end(), kOption);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[1].matched) listed.push_back((*it)[1].str());
    listed.push_back((*it)[2].str());
  }
  return listed;
}

// True when a bold line of the man page (".B" or ".BR") names `option`, its minus signs written
// "\-" as man(7) wants them, and not only a longer option that begins with it.
bool InManPage(const std::string& manPage, const std::string& option) {
  std::string escaped;
  for (const char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  std::istringstream lines(manPage);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(".B")) continue;
    for (size_t at = line.find(escaped); at != std::string::npos; at = line.find(escaped, at + 1)) {
      const size_t end = at + escaped.size();
      if (end == line.size() ||
          !(std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '\\')) {
        return true;
      }
    }
  }
  return false;
}

// Scripts read the exit statuses in the help: its last lines, byte for byte, where the
// documentation is as the system has it.
TEST(HelpText, EndsWithTheExitStatuses) {
  const std::string kEnd =
      "\n"
      "Exit status: 0 when the run reached the end of the input, 1 after a run-time error,\n"
      "2 when it was stopped early, 3 when it skipped unreadable MARC records, 64 for a\n"
      "usage error.\n"
      "\n"
      "Full documentation: " +
      std::string(OnThisSystem("man udcsplit", "README.txt beside udcsplit.exe")) + "\n";
  const std::string help = HelpText();
  ASSERT_GE(help.size(), kEnd.size());
  EXPECT_EQ(help.substr(help.size() - kEnd.size()), kEnd);
}

TEST(Documentation, TheManPageAndTheCompletionKnowEveryOptionOfTheHelp) {
  const std::string manPage = ReadAll(UDCSPLIT_MAN_PAGE);
  const std::string completion = ReadAll(UDCSPLIT_COMPLETION);
  ASSERT_NE(manPage, "");
  const std::vector<std::string> listed = OptionsListedBy(HelpText());
  size_t forms = 0;
  for (const OptionRow& row : OptionRows()) forms += row.shortName != 0 ? 2 : 1;
  EXPECT_EQ(listed.size(), forms);
  for (const std::string& option : listed) {
    SCOPED_TRACE(option);
    EXPECT_TRUE(InManPage(manPage, option));
    if (option.starts_with("--")) {
      EXPECT_NE(completion.find(option), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace udcsplit
