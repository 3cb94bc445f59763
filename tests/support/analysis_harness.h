// Runs the analysis of single notations on in-memory files, for handler tests.
#ifndef UDCSPLIT_TESTS_SUPPORT_ANALYSIS_HARNESS_H_
#define UDCSPLIT_TESTS_SUPPORT_ANALYSIS_HARNESS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/line_state.h"
#include "base/run_config.h"
#include "output/output_stream.h"
#include "support/scripted_console.h"

namespace udcsplit::testing {

// What one analysis wrote, as lines without their CR LF.
struct Written {
  std::vector<std::string> log;
  std::vector<std::string> ok;
  std::vector<std::string> problems;
  bool unterminated = false;  // a file ended in a line without CR LF
};

// Splits CR LF-ended lines; a last line without CR LF is kept as it is, and
// `lastUnterminated`, when given, says whether there was one.
std::vector<std::string> SplitLines(std::string_view bytes, bool* lastUnterminated = nullptr);

class AnalysisHarness {
 public:
  AnalysisHarness();

  // Analyses `rest` as the notation of a line with the item id "A1 " and prefix mark "%".
  Written Analyse(std::string_view rest);
  // Runs `step` on the state (item id and rest already set by the caller) and collects what it
  // wrote since the last collection.
  template <typename Step>
  Written Run(Step step) {
    step(state);
    return Collect();
  }
  Written Collect();

  RunConfig config;
  LineState state;
  ScriptedConsole console;

 private:
  std::string log_, ok_, problems_;
  std::unique_ptr<OutputStream> logStream_, okStream_, problemsStream_;
};

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_ANALYSIS_HARNESS_H_
