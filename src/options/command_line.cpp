// The command line read with getopt_long, and the texts of help, version and usage errors.
#include "options/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "platform/device_names.h"
#include "platform/system_words.h"
#include "platform/translation.h"

#ifndef UDCSPLIT_VERSION
#error "UDCSPLIT_VERSION must be defined by the build (the project's VERSION)"
#endif

namespace udcsplit {
namespace {

// getopt_long's value for an option without a short form: above every byte.
constexpr int kLongOnlyBase = 256;
constexpr size_t kHelpColumn = 24;

int GetoptValue(size_t index, const OptionRow& row) {
  return row.shortName != 0 ? static_cast<unsigned char>(row.shortName)
                            : kLongOnlyBase + static_cast<int>(index);
}

const OptionRow* RowWithValue(int value) {
  const std::span<const OptionRow> rows = OptionRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (GetoptValue(i, rows[i]) == value) return &rows[i];
  }
  return nullptr;
}

std::string LongForm(const OptionRow& row) { return "--" + std::string(row.longName); }

// The tables getopt_long reads, built from the rows.
struct GetoptTables {
  std::vector<std::string> names;
  std::vector<option> longOptions;
  std::string shortOptions = ":";  // ':' first: a missing value is told from an unknown option

  GetoptTables() {
    const std::span<const OptionRow> rows = OptionRows();
    names.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const OptionRow& row = rows[i];
      names.emplace_back(row.longName);
      const int hasArg = row.TakesValue() ? required_argument : no_argument;
      longOptions.push_back({names.back().c_str(), hasArg, nullptr, GetoptValue(i, row)});
      if (row.shortName != 0) {
        shortOptions += row.shortName;
        if (row.TakesValue()) shortOptions += ':';
      }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
  }
};

// What went wrong with the option getopt_long just refused ('?'). It sets `optionValue` for an
// unknown short option (the byte) and for a switch given a value (the switch's value), and 0 for
// an unknown or ambiguous long option, which is then the last argument it read.
std::string RefusedOption(const char* lastArgument, int optionValue) {
  if (optionValue != 0) {
    if (const OptionRow* row = RowWithValue(optionValue)) {
      return TranslateWith(N_("option '%s' doesn't allow an argument"), {LongForm(*row)});
    }
    return TranslateWith(N_("invalid option -- '%s'"),
                         {std::string(1, static_cast<char>(optionValue))});
  }
  const std::string_view given = lastArgument != nullptr ? lastArgument : "";
  const std::string_view name = given.substr(0, given.find('='));
  int matches = 0;
  for (const OptionRow& row : OptionRows()) {
    matches += name.size() > 2 && LongForm(row).starts_with(name) ? 1 : 0;
  }
  if (matches > 1) return TranslateWith(N_("option '%s' is ambiguous"), {name});
  return TranslateWith(N_("unrecognized option '%s'"), {name});
}

std::string MissingValue(const char* argument, const OptionRow& row) {
  const std::string_view given = argument != nullptr ? argument : "";
  if (given.starts_with("--")) {
    return TranslateWith(N_("option '%s' requires an argument"), {LongForm(row)});
  }
  return TranslateWith(N_("option requires an argument -- '%s'"), {std::string(1, row.shortName)});
}

bool ReadWholeNumber(std::string_view text, int64_t& number) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} && end == text.data() + text.size();
}

// The words an option takes, as the usage error lists them.
template <typename Words>
std::string WordList(const Words& words) {
  std::string list;
  for (const auto& word : words) list += (list.empty() ? "" : ", ") + std::string(word);
  return list;
}

std::string NotOneOf(const char* longName, const std::string& words, std::string_view given) {
  return TranslateWith(N_("option '%s' takes one of %s, not '%s'"), {longName, words, given});
}

// Stores `value` in the row's field; the usage error when the field cannot take it.
std::optional<std::string> Store(const OptionRow& row, const char* value, Options& options) {
  struct Visitor {
    const OptionRow& row;
    Options& options;
    std::string_view value;
    std::optional<std::string> operator()(bool Options::*flag) const {
      options.*flag = true;
      return std::nullopt;
    }
    std::optional<std::string> operator()(std::string Options::*text) const {
      options.*text = value;
      return std::nullopt;
    }
    std::optional<std::string> operator()(int64_t Options::*number) const {
      if (ReadWholeNumber(value, options.*number)) return std::nullopt;
      return TranslateWith(N_("option '%s' needs a whole number, not '%s'"),
                           {LongForm(row), value});
    }
    std::optional<std::string> operator()(InputFormat Options::*format) const {
      if (const std::optional<InputFormat> named = InputFormatNamed(value)) {
        options.*format = *named;
        return std::nullopt;
      }
      std::vector<std::string_view> words;
      words.reserve(kInputFormatWords.size());
      for (const InputFormatWord& row : kInputFormatWords) words.push_back(row.word);
      return NotOneOf(LongForm(row).c_str(), WordList(words), value);
    }
  };
  return std::visit(Visitor{row, options, value != nullptr ? value : ""}, row.target);
}

// The text options that take one of a few words.
struct Choice {
  std::string Options::*field;
  const char* longName;
  std::initializer_list<std::string_view> words;
};

const Choice kChoices[] = {
    {&Options::udcField, "--udc-field", {"080", "675"}},
};

// The first file name of the command line that names a device rather than a file (on Windows:
// "aux.txt", "COM1"), as the line that says so; nothing when every name is a file's. A run told
// to write such a name would end with status 0 and no file, or fail with an error that says
// nothing of why.
std::optional<std::string> DeviceNameProblem(const Options& options) {
  for (const OptionRow& row : OptionRows()) {
    const auto* field = std::get_if<std::string Options::*>(&row.target);
    if (field == nullptr || row.valueName != "FILE" || !NamesDevice(options.**field)) continue;
    return TranslateWith(N_("option '%s' names a Windows device, not a file: '%s'"),
                         {LongForm(row), options.**field});
  }
  if (NamesDevice(options.input)) {
    return TranslateWith(N_("INPUT names a Windows device, not a file: '%s'"), {options.input});
  }
  return std::nullopt;
}

CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  line.options.batch = argc > 1;
  const GetoptTables tables;
  opterr = 0;
  optind = 0;  // a fresh scan, also for a second command line in the same process
  // The options given besides --resume and --log, which --resume cannot take: the journal says
  // what the run it goes on with was asked.
  std::string besideResume;
  for (;;) {
    const int value =
        getopt_long(argc, argv, tables.shortOptions.c_str(), tables.longOptions.data(), nullptr);
    if (value == -1) break;
    const char* argument = argv[optind - 1];
    const OptionRow* row = RowWithValue(value == ':' ? optopt : value);
    if (value == '?' || row == nullptr) return UsageError(RefusedOption(argument, optopt));
    if (value == ':') return UsageError(MissingValue(argument, *row));
    if (std::optional<std::string> problem = Store(*row, optarg, line.options)) {
      return UsageError(std::move(*problem));
    }
    if (row->longName != "resume" && row->longName != "log" && besideResume.empty()) {
      besideResume = LongForm(*row);
    }
  }
  if (line.options.resume && (!besideResume.empty() || optind < argc)) {
    return UsageError(
        TranslateWith(N_("option '--resume' takes no option but --log, and no INPUT: '%s'"),
                      {besideResume.empty() ? std::string(argv[optind]) : besideResume}));
  }
  for (const Choice& choice : kChoices) {
    const std::string& given = line.options.*choice.field;
    if (given.empty() ||
        std::find(choice.words.begin(), choice.words.end(), given) != choice.words.end()) {
      continue;
    }
    return UsageError(NotOneOf(choice.longName, WordList(choice.words), given));
  }
  if (line.options.jobs > kMaxJobs) {
    return UsageError(TranslateWith(N_("option '--jobs' takes at most %s threads, not '%s'"),
                                    {std::to_string(kMaxJobs), std::to_string(line.options.jobs)}));
  }
  if (optind < argc) line.options.input = argv[optind++];
  if (optind < argc) return UsageError(TranslateWith(N_("extra operand '%s'"), {argv[optind]}));
  if (std::optional<std::string> problem = DeviceNameProblem(line.options)) {
    return UsageError(std::move(*problem));
  }
  if (line.options.help) {
    line.action = CommandLine::Action::kHelp;
  } else if (line.options.version) {
    line.action = CommandLine::Action::kVersion;
  } else if (line.options.resume) {
    line.action = CommandLine::Action::kResume;
  } else if (line.options.recover) {
    line.action = CommandLine::Action::kRecover;
  }
  return line;
}

CommandLine ParseArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> owned{"udcsplit"};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(owned.size()), argv.data());
}

std::string UnknownCharsetProblem(std::string_view name) {
  return TranslateWith(N_("option '--marc-charset' names no known character set: '%s'"), {name});
}

std::string HelpText() {
  std::string text = Translate(N_("Usage: udcsplit [OPTION]... [INPUT]\n"));
  text += Translate(
      N_("Splits the UDC notations of a catalogue file into records, one per component.\n"
         "\n"
         "Started without arguments, udcsplit asks its six questions in a dialog. Any option\n"
         "or an INPUT runs it in batch mode: no questions, each answer taken from its option\n"
         "or its default. INPUT is the input file (default: INPUT.TXT); - reads standard\n"
         "input, and an output file named - writes to standard output.\n"
         "\n"
         "Options:\n"));
  Options defaults;
  for (const OptionRow& row : OptionRows()) {
    std::string left = "  ";
    left += row.shortName != 0 ? std::string{'-', row.shortName, ','} : std::string("   ");
    left += " " + LongForm(row);
    if (row.TakesValue()) left += "=" + std::string(row.valueName);
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    text += left + Translate(row.HelpHere());
    if (const auto* field = std::get_if<std::string Options::*>(&row.target)) {
      if (!(defaults.**field).empty()) {
        text += " " + TranslateWith(N_("(default: %s)"), {defaults.**field});
      }
    } else if (const auto* number = std::get_if<int64_t Options::*>(&row.target)) {
      text += " " + TranslateWith(N_("(default: %s)"), {std::to_string(defaults.**number)});
    }
    text += "\n";
  }
  text += Translate(OnThisSystem(
      N_("\n"
         "With --jobs above 1 in a terminal, a key stops the run between two lines, and the\n"
         "summary gives the line to resume at.\n"),
      N_("\n"
         "With --jobs above 1 in a console window, a key stops the run between two lines, and\n"
         "the summary gives the line to resume at.\n")));
  const auto number = [](ExitStatus status) { return std::to_string(status); };
  text += TranslateWith(
      N_("\n"
         "Exit status: %s when the run reached the end of the input, %s after a run-time error,\n"
         "%s when it was stopped early, %s when it skipped unreadable MARC records, %s for a\n"
         "usage error.\n"),
      {number(kStatusFinished), number(kStatusError), number(kStatusStopped),
       number(kStatusUnreadable), number(kStatusUsage)});
  text += Translate(OnThisSystem(N_("\n"
                                    "Full documentation: man udcsplit\n"),
                                 N_("\n"
                                    "Full documentation: README.txt beside udcsplit.exe\n")));
  return text;
}

std::string VersionText() {
  return std::string("udcsplit " UDCSPLIT_VERSION "\n") +
         Translate(N_("Copyright (c) The udcsplit developers. License: MIT.\n"));
}

std::string UsageErrorText(std::string_view problem) {
  return "udcsplit: " + std::string(problem) + "\n" +
         Translate(N_("Try 'udcsplit --help' for more information.\n"));
}

}  // namespace udcsplit
