// The characteristic handler: a "-0" auxiliary up to the first "(", ":", "=", "/" or "+",
// checked against the analogy list and written to the problem-items file when it matches.
#include "analogy/analogy_check.h"
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {

using namespace analysis_text;

Next AnalyseCharacteristic(RunState& s) {
  s.locationLabel = kCharacteristicLabel;
  LogLine(s, kCharacteristicStart);
  LogLine(s, kCharacteristicRest, s.rest);
  s.problemFlag = false;
  ScanRest(s, 1, [](int c) { return c == '(' || c == ':' || c == '=' || c == '/' || c == '+'; });
  s.locationLabel = kCharacteristicEndLabel;
  // Compared with the length measured before this pass's clean-up: a stop character in the last
  // position stays in the auxiliary when nothing was cleaned off.
  Assign(s.characteristicAux, s.restLength > s.pos ? Left(s.rest, s.pos - 1) : s.rest.view());
  const int64_t length = Length(s.characteristicAux);
  Assign(s.analogySubject, s.characteristicAux);
  CheckAnalogy(s);
  LogLine(s, kCharacteristicAux, s.characteristicAux);
  BuildRecord(s, s.characteristicAux);
  if (s.problemFlag) {
    WriteProblem(s);
  } else {
    WriteOutLine(s);
  }
  CutFront(s, length);
  return RestartOrEndLine(s);
}

}  // namespace udcsplit
