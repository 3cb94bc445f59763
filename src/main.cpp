// udcsplit: reads the command line, then wires the real terminal, clock and files to the
// program: the dialog, or a batch run whose console texts go to standard error.
#include <string>

#include "marc/charset.h"
#include "options/command_line.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/files.h"
#include "platform/program_arguments.h"
#include "platform/raw_mode.h"
#include "platform/standard_descriptors.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "platform/translation.h"
#include "run/program.h"
#include "run/run_files.h"

namespace {

udcsplit::ClosedStandardDescriptors closedAtStart;

int Run(const udcsplit::Options& options) {
  // A batch run reads keys from standard input only when that is a terminal it may take: not
  // when it is the input ("-"), and not from the background of a shell.
  const bool keysFromInput =
      !options.batch || (options.input != udcsplit::kStandardStream &&
                         udcsplit::ForegroundTerminal(udcsplit::kStandardInput));
  udcsplit::SystemConsole console(
      keysFromInput ? udcsplit::kStandardInput : -1,
      options.batch ? udcsplit::kStandardError : udcsplit::kStandardOutput);
  udcsplit::SystemClock clock;
  udcsplit::SystemFileSystem fileSystem(options.batch, closedAtStart.output, closedAtStart.input);
  return udcsplit::RunProgram(console, clock, fileSystem, options);
}

// Resuming is a batch run that first writes what recovery did, on standard error as the run's
// summary.
int Resume(const udcsplit::Options& options) {
  udcsplit::SystemConsole console(-1, udcsplit::kStandardError);
  udcsplit::SystemClock clock;
  udcsplit::SystemFileSystem fileSystem(true, closedAtStart.output, closedAtStart.input);
  return udcsplit::RunResume(console, clock, fileSystem, options.log);
}

// Recovery writes to standard output and reads no key.
int Recover(const udcsplit::Options& options) {
  udcsplit::SystemConsole console(-1, udcsplit::kStandardOutput);
  udcsplit::SystemFileSystem fileSystem;
  return udcsplit::RunRecovery(console, fileSystem, {options.ok, options.problems, options.log});
}

// Files dropped onto udcsplit.exe in Explorer: input files and no option, in a console window
// made for the program alone, which closes when it ends. The run is the batch run of the file,
// with its outputs beside it, and its end waits for a key, as the dialog's does.
bool Dropped(int count, char* const* values) {
  if (count < 1 || !udcsplit::ConsoleIsOwnWindow()) return false;
  for (int k = 1; k <= count; ++k) {
    if (values[k][0] == '-' || values[k][0] == '\0') return false;
  }
  return true;
}

int RunDropped(const udcsplit::CommandLine& line, int files) {
  if (files == 1 && line.action == udcsplit::CommandLine::Action::kRun) {
    udcsplit::EnterFolderOf(line.options.input);
  }
  udcsplit::SystemConsole console(udcsplit::kStandardInput, udcsplit::kStandardError);
  udcsplit::SystemClock clock;
  udcsplit::SystemFileSystem fileSystem(true, closedAtStart.output);
  return udcsplit::RunDroppedFiles(console, clock, fileSystem, line, files);
}

}  // namespace

int main(int argc, char* argv[]) {
  using udcsplit::CommandLine;
  closedAtStart = udcsplit::OpenClosedStandardDescriptors();
  udcsplit::SetUpTranslations();
  udcsplit::ProgramArguments arguments(argc, argv);
  const int count = arguments.count() - 1;
  // Read before the parse, which may put the arguments in another order.
  const bool dropped = Dropped(count, arguments.values());
  const CommandLine line = udcsplit::ParseCommandLine(arguments.count(), arguments.values());
  if (dropped) return RunDropped(line, count);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return udcsplit::WriteToStandardOutput(udcsplit::HelpText()) ? 0 : 1;
    case CommandLine::Action::kVersion:
      return udcsplit::WriteToStandardOutput(udcsplit::VersionText()) ? 0 : 1;
    case CommandLine::Action::kUsageError:
      udcsplit::WriteToStandardError(udcsplit::UsageErrorText(line.problem));
      return udcsplit::kStatusUsage;
    case CommandLine::Action::kRecover:
      return Recover(line.options);
    case CommandLine::Action::kResume:
      return Resume(line.options);
    case CommandLine::Action::kRun:
      break;
  }
  if (!line.options.marcCharset.empty() &&
      !udcsplit::marc::CharsetKnown(line.options.marcCharset)) {
    udcsplit::WriteToStandardError(
        udcsplit::UsageErrorText(udcsplit::UnknownCharsetProblem(line.options.marcCharset)));
    return udcsplit::kStatusUsage;
  }
  if (const std::string problem = udcsplit::BesideOutputsProblem(line.options); !problem.empty()) {
    udcsplit::WriteToStandardError(udcsplit::UsageErrorText(problem));
    return udcsplit::kStatusUsage;
  }
  return Run(line.options);
}
