// What the command line tells a run: the six answers of the dialog given as options, and the
// switches of batch mode. Filled once, by options/command_line, and read by everything else.
//
// One field per option; the rows of options/option_table.cpp say which option fills which
// field. Started with no argument at all the program is the dialog and only the defaults below
// are read (as the dialog's defaults).
#ifndef UDCSPLIT_BASE_OPTIONS_H_
#define UDCSPLIT_BASE_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/input_format.h"

namespace udcsplit {

// The default of each answer, the same in the dialog and in batch mode.
inline constexpr std::string_view kDefaultPrefix = "%";
inline constexpr std::string_view kDefaultInput = "INPUT.TXT";
inline constexpr std::string_view kDefaultOk = "OK.TXT";
inline constexpr std::string_view kDefaultProblems = "PROBLEMS.TXT";
inline constexpr std::string_view kDefaultLog = "NAPLO.TXT";
inline constexpr std::string_view kDefaultStartLine = "1";

// The name that stands for standard input (as INPUT) or standard output (as an output file)
// in batch mode. In the dialog it is an ordinary file name.
inline constexpr std::string_view kStandardStream = "-";

// The most analysis threads a run takes.
inline constexpr int64_t kMaxJobs = 64;

struct Options {
  // Any option or an INPUT was given: no title, no questions, no exit prompt, and the console
  // texts go to standard error.
  bool batch = false;

  // The answers. Values are taken literally, as the shell passed them.
  std::string prefix{kDefaultPrefix};
  std::string input{kDefaultInput};
  std::string ok{kDefaultOk};
  std::string problems{kDefaultProblems};
  std::string log{kDefaultLog};
  int64_t startLine = 1;  // the first line to analyse; a whole number in batch mode

  // MARC input and what is made beside the three files; empty leaves each to the input. The
  // input's format (else told by its content), the UDC field of MARC records ("080", "675"; else
  // by what each record holds), the character set of ISO 2709 records (else by the record), the
  // MARC records written back, the table of records (CSV, or a spreadsheet for a name ending in
  // .xlsx), the report of the run (its form chosen by the name's ending, .html or .json).
  InputFormat inputFormat = InputFormat::kDetect;
  std::string udcField;
  std::string marcCharset;
  std::string marcOut;
  std::string table;
  // The syntax check of every notation, a row per finding (CSV; "-" standard output), and the
  // facets of every record for discovery systems (JSON Lines).
  std::string check;
  std::string facets;
  std::string report;

  int64_t jobs = 0;         // analysis threads; 0: the cores, or one where a key can stop the run
  bool quiet = false;       // nothing on the console when the run succeeds
  bool noProgress = false;  // no progress line on a terminal
  bool recover = false;     // take the three outputs back to a line end instead of a run
  bool resume = false;      // recover, then go on with the run that the journal describes
  bool sortKey = false;     // the filing-order key of each notation of standard input instead
  bool help = false;
  bool version = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_OPTIONS_H_
