// The checks of one fuzzed input file: the run on in-memory files, then the log walked block by
// block against the record files.
#include "input_check.h"

#include <memory>
#include <vector>

#include "analysis/line_state.h"
#include "base/options.h"
#include "base/run_config.h"
#include "base/run_error.h"
#include "input/text_line_reader.h"
#include "loop/line_loop.h"
#include "output/output_stream.h"
#include "platform/console.h"
#include "recovery/line_ends.h"
#include "support/memory_files.h"
#include "support/quiet_console.h"
#include "support/scripted_console.h"

namespace udcsplit::fuzzing {
namespace {

using udcsplit::testing::MemorySink;
using udcsplit::testing::QuietConsole;
using udcsplit::testing::StringSource;

// Splits CR LF lines; false when a CR or LF stands anywhere else, or the last line is not ended.
bool SplitLog(std::string_view bytes, std::vector<std::string_view>& lines) {
  while (!bytes.empty()) {
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos || bytes.substr(end, 2) != "\r\n") return false;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return true;
}

constexpr std::string_view kBlockLine = "Sor szama: ";
constexpr std::string_view kProcessed = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
constexpr std::string_view kProblem =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";

}  // namespace

std::string CheckInput(std::string_view bytes) {
  std::string log, ok, problems;
  QuietConsole console;
  const Options dialog;
  RunConfig config;
  config.options = &dialog;
  config.prefixMark = "%";
  config.startLine = 1;
  TextLineReader input(std::make_unique<StringSource>(std::string(bytes)), 4096);
  OutputStream logFile(std::make_unique<MemorySink>(&log), 4096);
  OutputStream okFile(std::make_unique<MemorySink>(&ok), 4096);
  OutputStream problemsFile(std::make_unique<MemorySink>(&problems), 4096);
  LineState s;
  s.config = &config;
  s.console = &console;
  s.out = {&okFile, &problemsFile, &logFile};
  testing::FixedClock clock;
  LineEnds lineEnds({&okFile, &problemsFile, &logFile}, nullptr, 0, clock);
  try {
    RunLineLoop({config, console, input, lineEnds}, s);
  } catch (const RunError& e) {
    // Lines shorter than the id width and texts past 32767 bytes end a run with an error.
    if (e.number() != kErrorBadCount && e.number() != kErrorTextTooLong) {
      return "unexpected error " + std::to_string(e.number());
    }
  }
  logFile.Flush();
  okFile.Flush();
  problemsFile.Flush();

  std::vector<std::string_view> logLines, okLines, problemLines;
  if (!SplitLog(log, logLines)) return "a log line does not end with CR LF";
  if (!SplitLog(ok, okLines) || !SplitLog(problems, problemLines)) {
    return "a record does not end with CR LF";
  }
  // Walk the log: each line block ("   ", the line number, the line,
  // the end-of-file value) names the line, whose first idWidth bytes are the item id of its
  // records; each writer's line is followed by its record. Positions are followed, never
  // guessed from content, since an input line may read like any log line.
  std::string itemId;
  size_t idWidth = 0;
  size_t nextOk = 0, nextProblem = 0;
  for (size_t i = 0; i < logLines.size();) {
    if (logLines[i] == "   " && i + 3 < logLines.size() &&
        logLines[i + 1].substr(0, kBlockLine.size()) == kBlockLine) {
      const std::string_view line = logLines[i + 2];
      if (idWidth == 0) {
        const size_t space = line.find(' ');
        idWidth = space == std::string_view::npos ? 0 : space + 1;
      }
      itemId.assign(line.substr(0, idWidth));
      i += 4;
      continue;
    }
    const bool processed = logLines[i] == kProcessed;
    if (!processed && logLines[i] != kProblem) {
      ++i;
      continue;
    }
    if (i + 1 >= logLines.size()) return "a writer's line without its record";
    const std::string_view record = logLines[i + 1];
    if (record.substr(0, itemId.size() + 1) != itemId + "%") return "a record without its item id";
    std::vector<std::string_view>& file = processed ? okLines : problemLines;
    size_t& next = processed ? nextOk : nextProblem;
    if (next >= file.size() || file[next] != record) return "a logged record not in its file";
    ++next;
    i += 2;
  }
  if (nextOk != okLines.size() || nextProblem != problemLines.size()) {
    return "a record in a file that the log does not show";
  }
  return {};
}

}  // namespace udcsplit::fuzzing
