// The form handler: a "(0" auxiliary, written unchanged, split for a reader category, or, for a
// colon relation inside it, put back in front of `rest` so that its main-table part is analysed.
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

// `formAux` without its first `count` characters, and without its closing parenthesis when it
// has one.
SlackView Inner(const LineState& s, int64_t count, bool closed) {
  const SlackView inner = DropLeft(s.formAux, count);
  return closed && !inner.empty() ? inner.First(inner.size() - 1) : inner;
}

void PutBackColonForm(LineState& s, bool closed) {
  LogLine(s.out, kFormColon);
  Assign(s.formMainPart, Inner(s, 3, closed));
  LogLine(s.out, kFormMainPart, s.formMainPart);
  LogLine(s.out, kFormPutBack);
}

void WriteReaderCategoryForm(LineState& s, bool closed) {
  s.locationLabel = kFormReaderLabel;
  LogLine(s.out, kFormReader);
  if (StartsWith(s.formAux, "(02.05")) {
    s.locationLabel = kFormBookLabel;
    LogLine(s.out, kFormBook);
    WriteComponent(s, "(02)");
  } else {
    s.locationLabel = kFormPeriodicalLabel;
    LogLine(s.out, kFormPeriodical);
    WriteComponent(s, "(05)");
  }
  Join(s.personalAux, "-", Inner(s, 4, closed));
  LogLine(s.out, kFormPersonal, s.personalAux);
  WriteComponent(s, s.personalAux);
}

}  // namespace

Next AnalyseForm(LineState& s) {
  s.locationLabel = kFormLabel;
  LogLine(s.out, kFormStart);
  s.formMainPart.clear();
  const bool closed = CutAtClosingParenthesis(s, s.formAux);
  const int64_t length = Length(s.formAux);
  s.locationLabel = kFormColonLabel;
  if (CharAt(s.formAux, 3) == ':') {
    PutBackColonForm(s, closed);
  } else if (StartsWith(s.formAux, "(02.05") || StartsWith(s.formAux, "(05.05")) {
    WriteReaderCategoryForm(s, closed);
  } else {
    WriteComponent(s, s.formAux);
  }
  s.locationLabel = kFormEndLabel;
  CutFront(s, length);
  if (!s.formMainPart.empty()) {
    KeepNotation(s);
    Prepend(s.rest, s.formMainPart);
  }
  return RestartOrEndLine(s);
}

}  // namespace udcsplit
