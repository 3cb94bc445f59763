// The time handler: a quoted time auxiliary, up to and including its closing quotation mark.
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {

using namespace analysis_text;

Next AnalyseTime(LineState& s) {
  s.locationLabel = kTimeLabel;
  LogLine(s.out, kTimeStart);
  // From position 2: the opening quotation mark is skipped. A position past the end of `rest`
  // means there is no closing mark: the whole `rest` is the auxiliary, where looking at the
  // missing character would stop the run with error 5.
  ScanRest(s, 2, [](int c) { return c == '"' || c == kNoChar; });
  s.locationLabel = kTimeEndLabel;
  Assign(s.timeAux, Left(s.rest, s.pos));
  const int64_t length = Length(s.timeAux);
  LogLine(s.out, kTimeAux, s.timeAux);
  WriteComponent(s, s.timeAux);
  // Exactly the auxiliary goes (see the place handler).
  CutFront(s, length);
  return RestartOrEndLine(s);
}

}  // namespace udcsplit
