// The point-of-view handler: a ".00" auxiliary up to the first "(", ":", "=", "/" or "+"; and
// PointOfViewAnalogy, for a ".000." followed by a digit, which writes the main-table number
// that the analogy is built on instead.
#include "analysis/analogy_check.h"
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

bool IsAnalogy(std::string_view rest) {
  const std::string_view first6 = rest.substr(0, 6);
  return first6 >= ".000.0" && first6 <= ".000.9";
}

void PointOfViewAnalogy(LineState& s) {
  s.locationLabel = kAnalogyLabel;
  LogLine(s.out, kAnalogy);
  // From the auxiliary, not from the whole `rest`: what follows the auxiliary is analysed on
  // its own next, and taking it here too would write it twice, glued to the number.
  Assign(s.analogyNumber, DropLeft(s.pointOfViewAux, 5));
  WriteComponent(s, s.analogyNumber);
  s.problemFlag = false;
}

}  // namespace

Next AnalysePointOfView(LineState& s) {
  s.locationLabel = kPointOfViewLabel;
  LogLine(s.out, kPointOfViewStart);
  ScanRest(s, 1, [](int c) { return c == '(' || c == ':' || c == '=' || c == '/' || c == '+'; });
  s.locationLabel = kPointOfViewEndLabel;
  // ">=" where the name and characteristic handlers test ">": the difference is deliberate.
  Assign(s.pointOfViewAux, s.restLength >= s.pos ? Left(s.rest, s.pos - 1) : s.rest.view());
  if (IsAnalogy(s.rest)) {
    PointOfViewAnalogy(s);
  } else {
    Assign(s.analogySubject, s.rest);
    CheckAnalogy(s);
    LogLine(s.out, kPointOfViewAux, s.pointOfViewAux);
    WriteComponent(s, s.pointOfViewAux);
  }
  s.locationLabel = kPointOfViewBackLabel;
  if (Length(s.pointOfViewAux) >= s.restLength) return Next::kEndOfLine;
  CutFront(s, Length(s.pointOfViewAux));
  LogLine(s.out, kRestart);
  return Next::kAnalyseAgain;
}

}  // namespace udcsplit
