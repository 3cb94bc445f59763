// The list of the outputs a run makes beside the three record files (output/side_output), one
// row each: a new output is its class and one row here.
//
// A row plans its output from the command line before any file is touched, so that a resumed
// run refuses every output it would write anew before it empties any of them; then the run opens
// the planned outputs in the list's order, each told what the ones before it made (the table
// that the records written back mark, the MARC input that the report hears skipped records of).
#ifndef UDCSPLIT_RUN_SIDE_OUTPUTS_H_
#define UDCSPLIT_RUN_SIDE_OUTPUTS_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/input_format.h"
#include "base/run_config.h"
#include "marc/marc_input.h"
#include "marc/marc_writer.h"
#include "marc/piece_listeners.h"
#include "output/side_output.h"
#include "output/table_rows.h"
#include "platform/files.h"
#include "run/run_report.h"

namespace udcsplit {

// What the outputs are opened with, and what they tell the outputs after them and the run.
struct SideOutputContext {
  const RunConfig& config;
  FileSystem& fileSystem;
  SideFiles& files;
  marc::MarcLineSource* marc;  // the MARC input, none for text
  InputFormat format;          // the input's, as it was told
  int64_t lineBeforeStart;     // the line before the first one analysed
  bool resumed;                // the run goes on with an earlier run's files

  marc::PieceListeners& pieces;  // where the outputs hear the MARC input's pieces
  TableRows* table = nullptr;    // the table, which the records written back mark
  marc::MarcWriter* marcWriter = nullptr;
  RunReport* report = nullptr;
};

struct SideOutputPlan {
  std::string name;  // the file
  // For an output written from its beginning that a resumed run cannot go on with: the hint
  // (translatable, %s the file) of error 58 when a resumed run finds it holding bytes; null for
  // one that a resumed run goes on with.
  const char* rewriteHint = nullptr;
  std::unique_ptr<SideOutput> (*open)(SideOutputContext& context, const std::string& name);
};

// A row: the plan of its output for a run with `options`, none when the run makes none.
using SideOutputRow = std::optional<SideOutputPlan> (*)(const Options& options);

// The rows, in the order the outputs are opened and hear of the records.
std::span<const SideOutputRow> SideOutputRows();

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_SIDE_OUTPUTS_H_
