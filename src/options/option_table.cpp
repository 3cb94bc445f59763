// The options and what each one sets.
#include "options/option_table.h"

#include <iterator>

namespace udcsplit {
namespace {

const OptionRow kRows[] = {
    {"prefix", 'p', "MARK", N_("the mark between item id and component"), &Options::prefix},
    {"ok", 'o', "FILE", N_("the processed-items file"), &Options::ok},
    {"problems", 'P', "FILE", N_("the problem-items file"), &Options::problems},
    {"log", 'l', "FILE", N_("the log"), &Options::log},
    {"start", 's', "LINE", N_("the first line to analyse"), &Options::startLine},
    {"input-format", 0, "FORMAT", N_("text, iso2709 or marcxml (default: by its content)"),
     &Options::inputFormat},
    {"udc-field", 0, "TAG", N_("the UDC field: 080 or 675 (default: by the record)"),
     &Options::udcField},
    {"marc-charset", 0, "NAME", N_("the set of ISO 2709 text, e.g. cp1251"), &Options::marcCharset},
    {"marc-out", 0, "FILE", N_("the MARC input again, clean 080s split in $a and $x"),
     &Options::marcOut},
    {"table", 0, "FILE", N_("a table of every record written: CSV, or a spreadsheet for .xlsx"),
     &Options::table},
    {"report", 0, "FILE", N_("a report of the run as it ends: .html, or .json for scripts"),
     &Options::report},
    {"jobs", 'j', "N", N_("analysis threads; 0: the cores up to 8, or 1 in a terminal"),
     &Options::jobs, N_("analysis threads; 0: the cores up to 8, or 1 in a console window")},
    {"quiet", 'q', "", N_("nothing on the console when the run succeeds"), &Options::quiet},
    {"no-progress", 0, "", N_("no progress line on a terminal"), &Options::noProgress,
     N_("no progress line in a console window")},
    {"recover", 0, "", N_("after a crash: cut the files back to their last whole line"),
     &Options::recover},
    {"resume", 0, "", N_("after a crash: recover the files, then go on with the run"),
     &Options::resume},
    {"help", 'h', "", N_("show this help and exit"), &Options::help},
    {"version", 'V', "", N_("show the version and exit"), &Options::version},
};

}  // namespace

std::span<const OptionRow> OptionRows() { return {kRows, std::size(kRows)}; }

}  // namespace udcsplit
