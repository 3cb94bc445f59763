// The ethnic handler: a "(=" auxiliary up to and including its first ")".
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {

using namespace analysis_text;

Next AnalyseEthnic(LineState& s) {
  s.locationLabel = kEthnicLabel;
  LogLine(s.out, kEthnicStart);
  CutAtClosingParenthesis(s, s.ethnicAux);
  const int64_t length = Length(s.ethnicAux);
  LogLine(s.out, kEthnicAux, s.ethnicAux);
  WriteComponent(s, s.ethnicAux);
  // Exactly the auxiliary goes (see the place handler).
  CutFront(s, length);
  return s.rest.empty() ? Next::kEndOfLine : Next::kAnalyseAgain;
}

}  // namespace udcsplit
