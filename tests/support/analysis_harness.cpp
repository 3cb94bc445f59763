// The analysis of single notations on in-memory files.
#include "support/analysis_harness.h"

#include "analysis/analyse_rest.h"
#include "support/memory_files.h"

namespace udcsplit::testing {

// Runs AnalyseRest on one notation at a time and turns what it writes into lines. The constructor
// points the shared state at the harness's own config, console and three streams, which write into
// member strings. Analyse sets the id and the notation; Collect flushes the streams before it
// reads the strings and then empties them, so a result holds what came since the last collection.
std::vector<std::string> SplitLines(std::string_view bytes, bool* lastUnterminated) {
  std::vector<std::string> lines;
  if (lastUnterminated != nullptr) *lastUnterminated = false;
  while (!bytes.empty()) {
    // A CR or LF on its own stays inside its line: "a\nb\r\nc" gives "a\nb" and "c", the second
    // one unterminated.
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes);
      if (lastUnterminated != nullptr) *lastUnterminated = true;
      break;
    }
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

AnalysisHarness::AnalysisHarness()
    : logStream_(std::make_unique<OutputStream>(std::make_unique<MemorySink>(&log_))),
      okStream_(std::make_unique<OutputStream>(std::make_unique<MemorySink>(&ok_))),
      problemsStream_(std::make_unique<OutputStream>(std::make_unique<MemorySink>(&problems_))) {
  config.prefixMark = "%";
  state.config = &config;
  state.console = &console;
  state.out = {okStream_.get(), problemsStream_.get(), logStream_.get()};
  state.itemId = "A1 ";
}

Written AnalysisHarness::Analyse(std::string_view rest) {
  state.itemId = "A1 ";
  state.rest = rest;
  AnalyseRest(state);
  return Collect();
}

Written AnalysisHarness::Collect() {
  logStream_->Flush();
  okStream_->Flush();
  problemsStream_->Flush();
  bool log = false, ok = false, problems = false;
  // A braced list is evaluated from left to right, so the three flags are set before they are
  // combined.
  Written written{SplitLines(log_, &log), SplitLines(ok_, &ok), SplitLines(problems_, &problems),
                  log || ok || problems};
  log_.clear();
  ok_.clear();
  problems_.clear();
  return written;
}

}  // namespace udcsplit::testing
