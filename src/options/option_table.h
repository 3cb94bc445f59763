// The table of the command-line options: one row per option, the only list of them.
//
// The parser (options/command_line), the help text and the tests are built from these rows. A
// new option is one row here and one field in Options (base/options.h); then the man page
// (doc/udcsplit.1) and the bash completion (completion/udcsplit) each get one entry, and a test
// checks that both know every row.
#ifndef UDCSPLIT_OPTIONS_OPTION_TABLE_H_
#define UDCSPLIT_OPTIONS_OPTION_TABLE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/options.h"
#include "platform/system_words.h"
#include "platform/translation.h"

namespace udcsplit {

// Where an option's value goes, and so what value it takes: a switch takes none and sets its
// flag; a text is stored as given; a whole number (digits only) is checked and converted; a
// format is one of the words of kInputFormatWords.
using OptionTarget = std::variant<bool Options::*, std::string Options::*, int64_t Options::*,
                                  InputFormat Options::*>;

// What a resumed run does with an option of the run it goes on with (the journal keeps the
// command line): a setting of the run's files and outputs is kept, always for the four answers
// that name the files, else when it was given a value other than its default; what chose the
// action (--resume itself, --help) or the start line, which --resume works out, is not.
enum class OnResume : uint8_t { kDropped, kKept, kAlways };

struct OptionRow {
  std::string_view longName;   // without the leading "--"
  char shortName;              // 0 for an option that has only the long form
  std::string_view valueName;  // shown in the help ("FILE"); empty for a switch
  const char* help;            // English, one line, without the default
  OptionTarget target;
  OnResume onResume;
  const char* windowsHelp = nullptr;  // where `help` speaks of POSIX, its words for Windows

  bool TakesValue() const { return !std::holds_alternative<bool Options::*>(target); }
  // The help of the system the program runs on, in English.
  const char* HelpHere() const {
    return windowsHelp == nullptr ? help : OnThisSystem(help, windowsHelp);
  }
};

// The rows, in the order of the help text.
std::span<const OptionRow> OptionRows();

// The options of `options` that a resumed run keeps (OnResume), as "--name=value" or "--name",
// in the order of the rows.
std::vector<std::string> KeptArguments(const Options& options);

}  // namespace udcsplit

#endif  // UDCSPLIT_OPTIONS_OPTION_TABLE_H_
