// The characteristic handler: a "-0" auxiliary up to the first "(", ":", "=", "/" or "+",
// checked against the analogy list and written to the problem-items file when it matches.
#include "analysis/analogy_check.h"
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {

using namespace analysis_text;

Next AnalyseCharacteristic(LineState& s) {
  s.locationLabel = kCharacteristicLabel;
  LogLine(s.out, kCharacteristicStart);
  LogLine(s.out, kCharacteristicRest, s.rest);
  s.problemFlag = false;
  ScanRest(s, 1, [](int c) { return c == '(' || c == ':' || c == '=' || c == '/' || c == '+'; });
  s.locationLabel = kCharacteristicEndLabel;
  // Compared with the length measured before this pass's clean-up: a stop character in the last
  // position stays in the auxiliary when nothing was cleaned off.
  Assign(s.characteristicAux, s.restLength > s.pos ? Left(s.rest, s.pos - 1) : s.rest.view());
  const int64_t length = Length(s.characteristicAux);
  Assign(s.analogySubject, s.characteristicAux);
  CheckAnalogy(s);
  LogLine(s.out, kCharacteristicAux, s.characteristicAux);
  WriteComponentOrProblem(s, s.characteristicAux);
  CutFront(s, length);
  return RestartOrEndLine(s);
}

}  // namespace udcsplit
