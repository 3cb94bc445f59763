// The analysis of single notations on in-memory files.
#include "support/analysis_harness.h"

#include "analysis/analyse_rest.h"
#include "support/memory_files.h"

namespace udcsplit::testing {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(std::string(bytes) + "<no CR LF>");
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
  state.console = &console;
  state.logFile = logStream_.get();
  state.okFile = okStream_.get();
  state.problemsFile = problemsStream_.get();
  state.prefixMark = "%";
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
  Written written{SplitLines(log_), SplitLines(ok_), SplitLines(problems_)};
  log_.clear();
  ok_.clear();
  problems_.clear();
  return written;
}

}  // namespace udcsplit::testing
