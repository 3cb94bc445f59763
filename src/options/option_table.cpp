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
    {"quiet", 'q', "", N_("nothing on the console when the run succeeds"), &Options::quiet},
    {"no-progress", 0, "", N_("no progress line on a terminal"), &Options::noProgress},
    {"help", 'h', "", N_("show this help and exit"), &Options::help},
    {"version", 'V', "", N_("show the version and exit"), &Options::version},
};

}  // namespace

std::span<const OptionRow> OptionRows() { return {kRows, std::size(kRows)}; }

}  // namespace udcsplit
