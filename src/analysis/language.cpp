// The language handler: an "=" auxiliary, up to a second "=" or a byte below "0" other than ".".
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

// The colon, the square brackets, letters and bytes above 127 belong to the auxiliary; past the
// end of `rest` there is no character, which ends it too.
bool EndsLanguage(int c) { return c == '=' || (c != '.' && c < '0'); }

}  // namespace

Next AnalyseLanguage(LineState& s) {
  s.locationLabel = kLanguageLabel;
  LogLine(s.out, kLanguageStart);
  const int64_t limit = s.restLength;
  bool stopped = false;
  const ScanPoll poll(s);
  // Position 1 holds the leading "=" and is not examined.
  for (s.pos = 2; s.pos <= limit; ++s.pos) {
    poll();
    if (EndsLanguage(CharAt(s.rest, s.pos))) {
      stopped = true;
      break;
    }
    s.locationLabel = kLanguageNextLabel;
  }
  Assign(s.languageAux, stopped ? Left(s.rest, s.pos - 1) : s.rest.view());
  LogLine(s.out, kLanguageAux, s.languageAux);
  WriteComponent(s, s.languageAux);
  // Exactly the auxiliary goes (see the place handler).
  CutFront(s, Length(s.languageAux));
  return RestartOrEndLine(s);
}

}  // namespace udcsplit
