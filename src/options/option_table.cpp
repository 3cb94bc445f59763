// The options and what each one sets.
#include "options/option_table.h"

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace udcsplit {
namespace {

const OptionRow kRows[] = {
    {"prefix", 'p', "MARK", N_("the mark between item id and component"), &Options::prefix,
     OnResume::kAlways},
    {"ok", 'o', "FILE", N_("the processed-items file"), &Options::ok, OnResume::kAlways},
    {"problems", 'P', "FILE", N_("the problem-items file"), &Options::problems, OnResume::kAlways},
    {"log", 'l', "FILE", N_("the log"), &Options::log, OnResume::kAlways},
    {"start", 's', "LINE", N_("the first line to analyse"), &Options::startLine,
     OnResume::kDropped},
    {"input-format", 0, "FORMAT", N_("text, iso2709 or marcxml (default: by its content)"),
     &Options::inputFormat, OnResume::kKept},
    {"udc-field", 0, "TAG", N_("the UDC field: 080 or 675 (default: by the record)"),
     &Options::udcField, OnResume::kKept},
    {"marc-charset", 0, "NAME", N_("the set of ISO 2709 text, e.g. cp1251"), &Options::marcCharset,
     OnResume::kKept},
    {"marc-out", 0, "FILE", N_("the MARC input again, clean 080s split in $a and $x"),
     &Options::marcOut, OnResume::kKept},
    {"table", 0, "FILE", N_("a table of every record written: CSV, or a spreadsheet for .xlsx"),
     &Options::table, OnResume::kKept},
    {"check", 0, "FILE", N_("a row for every fault of a notation against the UDC's syntax (CSV)"),
     &Options::check, OnResume::kKept},
    {"facets", 0, "FILE", N_("the UDC facets and filing key of every record, as JSON Lines"),
     &Options::facets, OnResume::kKept},
    {"report", 0, "FILE", N_("a report of the run as it ends: .html, or .json for scripts"),
     &Options::report, OnResume::kKept},
    {"jobs", 'j', "N", N_("analysis threads; 0: the cores up to 8, or 1 in a terminal"),
     &Options::jobs, OnResume::kKept,
     N_("analysis threads; 0: the cores up to 8, or 1 in a console window")},
    {"quiet", 'q', "", N_("nothing on the console when the run succeeds"), &Options::quiet,
     OnResume::kKept},
    {"no-progress", 0, "", N_("no progress line on a terminal"), &Options::noProgress,
     OnResume::kKept, N_("no progress line in a console window")},
    {"recover", 0, "", N_("after a crash: cut the files back to their last whole line"),
     &Options::recover, OnResume::kDropped},
    {"resume", 0, "", N_("after a crash: recover the files, then go on with the run"),
     &Options::resume, OnResume::kDropped},
    {"sort-key", 0, "", N_("write each notation of standard input with its filing-order key"),
     &Options::sortKey, OnResume::kDropped},
    {"help", 'h', "", N_("show this help and exit"), &Options::help, OnResume::kDropped},
    {"version", 'V', "", N_("show the version and exit"), &Options::version, OnResume::kDropped},
};

}  // namespace

std::span<const OptionRow> OptionRows() { return {kRows, std::size(kRows)}; }

std::vector<std::string> KeptArguments(const Options& options) {
  static const Options kDefaults;
  std::vector<std::string> arguments;
  for (const OptionRow& row : OptionRows()) {
    if (row.onResume == OnResume::kDropped) continue;
    const bool always = row.onResume == OnResume::kAlways;
    std::visit(
        [&](auto field) {
          const auto& value = options.*field;
          if (!always && value == kDefaults.*field) return;
          std::string argument = "--";
          argument += row.longName;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            argument += '=';
            argument += value;
          } else if constexpr (std::is_same_v<Value, int64_t>) {
            argument += '=';
            argument += std::to_string(value);
          } else if constexpr (!std::is_same_v<Value, bool>) {
            argument += '=';
            argument += InputFormatWordOf(value);
          }
          arguments.push_back(std::move(argument));
        },
        row.target);
  }
  return arguments;
}

}  // namespace udcsplit
