// The run over in-memory files (the tests' MARC run), then the checks on what it wrote.
#include "marc_check.h"

#include "base/run_error.h"
#include "marc/byte_order_mark.h"
#include "support/analysis_harness.h"
#include "support/marc_run.h"

namespace udcsplit::fuzzing {
namespace {

// True when no CR or LF stands inside a line: each ended with CR LF, or was the last, whose
// missing CR LF the split reports beside the lines.
bool CrLfLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::string CheckMarcInput(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int mode = bytes[0] & 3;
  const std::string input(bytes.substr(1));
  testing::MarcRunSettings settings;
  settings.inputFormat = mode == 1   ? InputFormat::kIso2709
                         : mode == 2 ? InputFormat::kMarcXml
                                     : InputFormat::kDetect;
  settings.udcField = mode == 3 ? "675" : "";
  settings.marcOut = true;
  settings.table = true;
  const testing::MarcRunResult run = testing::RunMarc(input, settings);
  if (run.error != 0) {
    // A MARC line is cut at its own id and is never too long; a text line may be either, and
    // text in UTF-16 or UTF-32 is refused as unreadable.
    const bool wideText =
        run.error == kErrorIo && marc::CodeUnitWidth(marc::FindByteOrderMark(input).form) > 1;
    const bool textError =
        run.error == kErrorBadCount || run.error == kErrorTextTooLong || wideText;
    if (run.marcInput || !textError) return "run-time error " + std::to_string(run.error);
    return {};
  }
  if (run.unterminated || !CrLfLines(run.log) || !CrLfLines(run.ok) || !CrLfLines(run.problems)) {
    return "a log line or a record does not end with CR LF";
  }
  // MARC lines hold no CR or LF, so no quoted cell of the table does either.
  bool tableUnterminated = false;
  const std::vector<std::string> table = testing::SplitLines(run.table, &tableUnterminated);
  if (tableUnterminated || !CrLfLines(table)) return "a table row does not end with CR LF";
  if (table.size() != 1 + run.ok.size() + run.problems.size()) {
    return "the table's rows are not the records";
  }
  if (run.marcInput && run.rewritten == 0 && run.marcOut != input) {
    return "records written back differ from the input with no field rewritten";
  }
  if (!run.marcInput && !run.marcOut.empty()) return "records written back from a text input";
  return {};
}

}  // namespace udcsplit::fuzzing
