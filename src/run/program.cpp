// The program's states and the one place where the error trap and the other early ways out are
// caught.
#include "run/program.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "analysis/line_state.h"
#include "base/options.h"
#include "base/run_config.h"
#include "base/run_error.h"
#include "base/run_exits.h"
#include "loop/line_loop.h"
#include "loop/loop_text.h"
#include "loop/polls.h"
#include "options/command_line.h"
#include "parallel/parallel_line_loop.h"
#include "platform/device_names.h"
#include "platform/file_holder.h"
#include "platform/system_words.h"
#include "platform/translation.h"
#include "recovery/journal.h"
#include "run/dialog.h"
#include "run/run_end.h"
#include "run/run_files.h"
#include "run/sort_keys.h"

namespace udcsplit {
namespace {

// Key polls are live only while lines are read, so that they never take bytes that belong to
// an answer.
class KeyPollScope {
 public:
  explicit KeyPollScope(Console& console) : console_(console) { console_.StartKeyPolls(); }
  ~KeyPollScope() { console_.StopKeyPolls(); }
  KeyPollScope(const KeyPollScope&) = delete;
  KeyPollScope& operator=(const KeyPollScope&) = delete;

 private:
  Console& console_;
};

// A progress line is for a person watching the console: not with --quiet or --no-progress, and
// not while an output goes to standard output, where it could stand among the records.
bool WantsProgress(const Options& options) {
  if (options.quiet || options.noProgress) return false;
  if (!options.batch) return true;
  for (const std::string* name : {&options.ok, &options.problems, &options.log}) {
    if (*name == kStandardStream) return false;
  }
  return true;
}

// Ctrl-C as a signal while the files are opened: an open that waits ends on it.
class SignalKeysScope {
 public:
  explicit SignalKeysScope(Console& console) : console_(console) { console_.SetSignalKeys(true); }
  ~SignalKeysScope() { console_.SetSignalKeys(false); }
  SignalKeysScope(const SignalKeysScope&) = delete;
  SignalKeysScope& operator=(const SignalKeysScope&) = delete;

 private:
  Console& console_;
};

void OpenFiles(Console& console, const RunConfig& config, FileSystem& fileSystem, Clock& clock,
               RunFiles& files) {
  SignalKeysScope keys(console);
  files.Open(config, fileSystem, clock);
}

// The hints of batch mode, on standard error after the error report of error 58: new texts,
// English here and translated for the user.
constexpr const char* kUnfinishedHint =
    N_("udcsplit: the journal %s says that an earlier run on these files did not finish. Go on "
       "with it: udcsplit --resume -l %s (or take its files back: udcsplit --recover -o %s -P %s "
       "-l %s).");
constexpr const char* kInputNotAgain =
    N_("udcsplit: the run read its input from standard input, which cannot be read again. The "
       "files are recovered: give the same data again with -s %s and the run's other options.");
constexpr const char* kDeviceAnswer =
    N_("udcsplit: '%s' names a Windows device, not a file: start again with another name.");
constexpr const char* kOneDroppedFile =
    N_("udcsplit: %s files were dropped onto udcsplit.exe: drop one input file at a time.");
constexpr const char* kNothingToResume =
    N_("Nothing to resume: there is no journal %s, so the last run on these files ended.");

void ShowHint(Console& console, const RunConfig& config, const EarlierRun& earlierRun) {
  if (!config.options->batch || !earlierRun.refused()) return;
  if (earlierRun.unfinished) {
    console.Write(TranslateWith(
        kUnfinishedHint, {Journal::NameFor(config.logFileName), CommandWord(config.logFileName),
                          CommandWord(config.okFileName), CommandWord(config.problemsFileName),
                          CommandWord(config.logFileName)}));
  } else {
    console.Write(TranslateWith(earlierRun.rewriteHint, {earlierRun.file}));
  }
  console.EndLine();
}

// The first file name of the dialog's answers that names a device rather than a file (on
// Windows: "aux.txt", "COM1"), or nullptr.
const std::string* DeviceAnswer(const RunConfig& config) {
  for (const std::string* name :
       {&config.inputFileName, &config.okFileName, &config.problemsFileName, &config.logFileName}) {
    if (NamesDevice(*name)) return name;
  }
  return nullptr;
}

// Error 70 names the file that another program holds, and that program where the system can
// tell, in the batch run's summary and after the dialog's error report alike.
void ShowFileInUse(Console& console, const RunError& error) {
  if (error.number() != kErrorFileInUse || error.file().empty()) return;
  const std::string line = FileInUseLine(error.file());
  if (line.empty()) return;
  console.Write(line);
  console.EndLine();
}

// The usage error of a command line, as the program's start writes it: its lines on the
// console, ending in the status of a usage error.
int ShowUsageError(Console& console, const std::string& problem) {
  const std::string text = UsageErrorText(problem);
  std::string_view rest = text;
  for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    console.Write(rest.substr(0, end));
    console.EndLine();
    rest.remove_prefix(end + 1);
  }
  console.Flush();
  return kStatusUsage;
}

// From the dialog to the point where the exit prompt is due; returns the exit status. `s` is the
// state of the lines on this thread, whose step and line the error report shows.
int RunUntilExitPrompt(RunConfig& config, LineState& s, Clock& clock, FileSystem& fileSystem,
                       RunFiles& files) {
  Console& console = *s.console;
  s.locationLabel = loop_text::kStartLabel;
  if (config.options->batch) {
    TakeOptions(config);
  } else if (!AskQuestions(console, config)) {
    return kStatusStopped;
  } else if (const std::string* device = DeviceAnswer(config); device != nullptr) {
    // The command line's names were refused before the run; the dialog's are refused here,
    // before any file is touched.
    console.Write(TranslateWith(kDeviceAnswer, {*device}));
    console.EndLine();
    return kStatusUsage;
  }
  OpenFiles(console, config, fileSystem, clock, files);
  if (files.marc() != nullptr) files.marc()->SetStopPoll([&] { return PollBetweenLines(console); });
  s.out = files.sinks();
  const std::string stamp = StartRun(console, config, s.out, clock, files.journalRefused());
  if (RunReport* report = files.report()) report->facts().startedAt = stamp;
  // The log's header is the run's: the first line end, before any line, is after it.
  files.lineEnds().Mark(0);
  if (WantsProgress(*config.options)) console.ShowProgress(files.InputSize());
  const LoopRun run{config, console, files.input(), files.lineEnds()};
  LoopEnd end;
  try {
    // A run that could not see a key does not read a line.
    KeyPollScope polls(console);
    const int threads = AnalysisThreads(config.options->jobs, console);
    if (RunReport* report = files.report()) report->facts().threads = threads;
    end = threads > 1 ? RunParallelLineLoop(run, s, threads, {files.marc(), files.marcPieces()})
                      : RunLineLoop(run, s);
  } catch (const ImmediateExit&) {
    // The line is abandoned where it stands. What was written for it is put on disk, and the
    // files closed, before the operator is asked to leave: a failure can still be reported then.
    // The journal keeps the end of the last line finished, for recovery.
    files.CloseAtLineEnd();
    ReportedEnd ended{RunEnding::kStopped, kStatusStopped, s.lineNumber};
    ended.stoppedInLine = true;
    files.WriteReport(ended);
    return kStatusStopped;
  }
  ReportedEnd ended{RunEnding::kFinished, kStatusFinished, s.lineNumber};
  if (end == LoopEnd::kStopped) {
    // A stop while the lines before the start line are passed over names the line before the
    // start: the next run resumes there, as this one would have.
    ended = ReportedEnd(RunEnding::kStopped, kStatusStopped,
                        std::max(s.lineNumber, LineBeforeStart(config.startLine)));
  } else if (files.marcCounts().skippedRecords > 0) {
    ended.exitStatus = kStatusUnreadable;
  }
  s.locationLabel = loop_text::kEndLabel;
  EndRun(console, config, files, ended);
  return ended.exitStatus;
}

}  // namespace

int RunProgram(Console& console, Clock& clock, FileSystem& fileSystem, const Options& options) {
  if (options.sortKey) return RunSortKeys(console, fileSystem);
  RunConfig config;
  config.options = &options;
  LineState s;
  s.config = &config;
  s.console = &console;
  RunFiles files;
  int status;
  try {
    try {
      status = RunUntilExitPrompt(config, s, clock, fileSystem, files);
    } catch (const std::bad_alloc&) {
      throw RunError(kErrorOutOfMemory);
    }
  } catch (const RunError& e) {
    // The error trap. Whatever was written before the error stays on disk, and the journal
    // notes the end of the last line finished, so that recovery cuts no more than the failing
    // line's own part.
    files.CloseAfterError();
    ShowErrorReport(console, e.number(), s.locationLabel, s.lineNumber);
    ShowHint(console, config, files.earlierRun());
    ShowFileInUse(console, e);
    status = kStatusError;
    ReportedEnd ended{RunEnding::kError, status, s.lineNumber};
    ended.errorNumber = e.number();
    ended.errorStep = s.locationLabel;
    ended.errorLine = s.lineNumber;
    files.WriteReportQuietly(ended);
  } catch (const SignalExit& e) {
    files.CloseAtLineEndQuietly();
    ReportedEnd ended{RunEnding::kSignal, kStatusSignalBase + e.signal, s.lineNumber};
    ended.signal = e.signal;
    files.WriteReportQuietly(ended);
    console.Flush();
    return kStatusSignalBase + e.signal;
  } catch (const OperatorAbort&) {
    files.CloseQuietly();
    files.WriteReportQuietly(ReportedEnd(RunEnding::kStopped, kStatusStopped, s.lineNumber));
    console.EndLine();
    console.Flush();
    return kStatusStopped;
  }
  if (options.batch) {
    files.CloseQuietly();
    console.Flush();
    return status;
  }
  status = WaitAtTheEnd(console, status);
  files.CloseQuietly();
  console.Flush();
  return status;
}

int WaitAtTheEnd(Console& console, int status) {
  try {
    ShowExitPrompt(console);
  } catch (const SignalExit& e) {
    status = kStatusSignalBase + e.signal;
  } catch (const OperatorAbort&) {
    console.EndLine();
    status = kStatusStopped;
  }
  console.Flush();
  return status;
}

int RunDroppedFiles(Console& console, Clock& clock, FileSystem& fileSystem, const CommandLine& line,
                    int files) {
  int status;
  if (files != 1) {
    console.Write(TranslateWith(kOneDroppedFile, {std::to_string(files)}));
    console.EndLine();
    status = kStatusUsage;
  } else if (line.action == CommandLine::Action::kUsageError) {
    status = ShowUsageError(console, line.problem);
  } else {
    status = RunProgram(console, clock, fileSystem, line.options);
  }
  return WaitAtTheEnd(console, status);
}

int RunRecovery(Console& console, FileSystem& fileSystem, const RecoveryNames& names) {
  int status = kStatusFinished;
  try {
    const RecoveryOutcome outcome = RecoverFiles(fileSystem, names);
    ShowRecovery(console, names, outcome);
    if (!outcome.Consistent() && !outcome.NamesNoLine()) status = kStatusError;
  } catch (const SignalExit& e) {
    status = kStatusSignalBase + e.signal;
  } catch (const OperatorAbort&) {
    status = kStatusStopped;
  } catch (const RunError& e) {
    ShowRecoveryFailure(console, e.number());
    ShowFileInUse(console, e);
    status = kStatusError;
  }
  console.Flush();
  // The line to resume at is what recovery is for: lost on the way, it is a failure.
  if (status == kStatusFinished && console.WriteFailed()) status = kStatusError;
  return status;
}

namespace {

// Whether `journalLog`, the log a journal names, is `logName`, however either is spelled.
bool SameLog(FileSystem& fileSystem, const std::string& journalLog, const std::string& logName) {
  return journalLog == logName ||
         fileSystem.IdentityOf(journalLog).SameFileAs(fileSystem.IdentityOf(logName));
}

}  // namespace

int RunResume(Console& console, Clock& clock, FileSystem& fileSystem, const std::string& logName) {
  CommandLine resumed;
  RecoveryOutcome outcome;
  try {
    const FoundJournal journal = FindJournal(fileSystem, logName);
    if (!journal.exists) {
      console.Write(TranslateWith(kNothingToResume, {Journal::NameFor(logName)}));
      console.EndLine();
      console.Flush();
      return kStatusFinished;
    }
    if (journal.contents) resumed = ParseArguments(journal.contents->header.resumeArguments);
    // What the run would refuse as a usage error is refused before recovery changes a file.
    if (const std::string problem = BesideOutputsProblem(resumed.options); !problem.empty()) {
      return ShowUsageError(console, problem);
    }
    const RecoveryNames names{resumed.options.ok, resumed.options.problems, resumed.options.log};
    if (!journal.contents || resumed.action != CommandLine::Action::kRun ||
        !SameLog(fileSystem, names.log, logName)) {
      // A journal whose command line does not hold is as damaged as one that cannot be read.
      outcome.kind = RecoveryOutcome::Kind::kUnreadable;
    } else {
      outcome = RecoverFiles(fileSystem, names);
    }
    // What recovery did is said unless the run is to say nothing when it succeeds; a refusal is
    // always said.
    if (!resumed.options.quiet || !outcome.Consistent()) {
      ShowRecovery(console, {resumed.options.ok, resumed.options.problems, logName}, outcome);
    }
  } catch (const SignalExit& e) {
    console.Flush();
    return kStatusSignalBase + e.signal;
  } catch (const OperatorAbort&) {
    console.Flush();
    return kStatusStopped;
  } catch (const RunError& e) {
    ShowRecoveryFailure(console, e.number());
    ShowFileInUse(console, e);
    console.Flush();
    return kStatusError;
  }
  if (!outcome.Consistent()) {
    console.Flush();
    return kStatusError;
  }
  if (resumed.options.input == kStandardStream) {
    // Read again, standard input would give what comes after the data read before, or nothing.
    console.Write(TranslateWith(kInputNotAgain, {std::to_string(outcome.lastLine + 1)}));
    console.EndLine();
    console.Flush();
    return kStatusError;
  }
  resumed.options.batch = true;
  resumed.options.startLine = outcome.lastLine + 1;
  return RunProgram(console, clock, fileSystem, resumed.options);
}

}  // namespace udcsplit
