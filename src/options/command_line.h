// Reading the command line: `udcsplit [OPTION]... [INPUT]`, in the GNU form of getopt_long
// (options and INPUT in any order, "--" ends the options, long options may be abbreviated).
//
// The result says what the program does next. A usage error names its problem in one line; it
// is found before anything else happens, so no file is touched for it. Texts are English in the
// source and translated when the user's language has a catalogue.
#ifndef UDCSPLIT_OPTIONS_COMMAND_LINE_H_
#define UDCSPLIT_OPTIONS_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/exit_status.h"
#include "base/options.h"

namespace udcsplit {

struct CommandLine {
  enum class Action { kRun, kRecover, kResume, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  Options options;
  std::string problem;  // kUsageError: the line that names it, without the program name
};

// REQUIRES: argv[0] .. argv[argc - 1] valid; argv may be permuted (getopt_long does so).
CommandLine ParseCommandLine(int argc, char* argv[]);
// The same for a list of arguments after the program name (for tests).
CommandLine ParseArguments(const std::vector<std::string>& arguments);

// The texts that the program writes for each action, every line ending in "\n".
std::string HelpText();
std::string VersionText();
std::string UsageErrorText(std::string_view problem);
// The problem of a --marc-charset value that names no character set (checked by the caller,
// which knows the converters).
std::string UnknownCharsetProblem(std::string_view name);

}  // namespace udcsplit

#endif  // UDCSPLIT_OPTIONS_COMMAND_LINE_H_
