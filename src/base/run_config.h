// RunConfig: what a run was asked to do, the six answers and the command line. Set once before
// the files are opened and only read afterwards, by every thread of the run alike.
//
// `startLine` may be fractional, since "2.5" as the first line to analyse is meaningful (it
// starts at line 3).
#ifndef UDCSPLIT_BASE_RUN_CONFIG_H_
#define UDCSPLIT_BASE_RUN_CONFIG_H_

#include <string>

#include "base/options.h"

namespace udcsplit {

struct RunConfig {
  // The command line; in batch mode the answers below are taken from it instead of the dialog.
  const Options* options = nullptr;

  // The answers of the start-up dialog.
  std::string prefixMark;
  std::string inputFileName;
  std::string okFileName;
  std::string problemsFileName;
  std::string logFileName;
  std::string startLineText;
  double startLine = 0;

  // Whether line `line` is analysed, and not only logged.
  bool Analyses(int64_t line) const { return !(startLine > static_cast<double>(line)); }
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RUN_CONFIG_H_
