// The name handler: a name subdivision, up to the first "(", ":", "=" or quotation mark.
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {

using namespace analysis_text;

Next AnalyseName(LineState& s) {
  s.locationLabel = kNameLabel;
  LogLine(s.out, kNameStart);
  s.restLength = Length(s.rest);
  ScanRest(s, 1, [](int c) { return c == '(' || c == ':' || c == '=' || c == '"'; });
  s.locationLabel = kNameEndLabel;
  // A stop character in the last position stays in the name: "Duna=" is written whole.
  Assign(s.nameAux, s.restLength > s.pos ? Left(s.rest, s.pos - 1) : s.rest.view());
  const int64_t length = Length(s.nameAux);
  LogLine(s.out, kNameAux, s.nameAux);
  WriteComponent(s, s.nameAux);
  CutFront(s, length);
  return s.rest.empty() ? Next::kEndOfLine : Next::kAnalyseAgain;
}

}  // namespace udcsplit
