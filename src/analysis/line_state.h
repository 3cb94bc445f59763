// LineState: the line being analysed and the working fields of the analysis, one per thread.
//
// Fields start empty or 0 and are never reset between lines or between passes of the analysis
// unless a step says so: a working field that a step does not set still holds what an earlier
// line left in it. The run's settings are read through `config`; what the analysis writes goes
// to `out`. Counters are exact integers (a single-precision counter would stop counting at
// 16,777,216 lines).
#ifndef UDCSPLIT_ANALYSIS_LINE_STATE_H_
#define UDCSPLIT_ANALYSIS_LINE_STATE_H_

#include <cstdint>
#include <string_view>

#include "base/problem_reason.h"
#include "base/record_event.h"
#include "base/run_config.h"
#include "base/text.h"
#include "notation/syntax_check.h"
#include "output/record_sinks.h"
#include "platform/console.h"

namespace udcsplit {

struct LineState {
  const RunConfig* config = nullptr;
  // The polls inside a scan look at it: a key there abandons the line.
  Console* console = nullptr;
  RecordSinks out;

  // The line: its number, the item id width in force, and the line cut into `itemId` and `rest`.
  int64_t lineNumber = 0;
  int64_t idWidth = 0;
  Text itemId;
  Text rest;
  // The whole notation as it was cut from the line, for the record events; set only when
  // something listens. It is a view of the bytes of `rest`, which the analysis only passes over
  // (DropFront, pop_back), until a form puts its main part back in front of them: KeepNotation
  // copies it into `keptNotation` first. Copying every line's notation would cost a run with a
  // report more than the report's counts.
  std::string_view notation;
  Text keptNotation;
  // The syntax check of the line's notation, where an output wants it (output/record_tap.h).
  CheckResult check;

  // Fixed name of the running step; only the error report reads it.
  std::string_view locationLabel;

  // Analysis.
  bool problemFlag = false;
  // Why the component became a problem: the first reason found since `problemFlag` was cleared.
  ProblemReason problemReason = ProblemReason::kNone;
  int64_t restLength = 0;
  bool wholeRestIsMain = false;
  int64_t pos = 0;
  Text mainNumber;
  Text analogySubject;
  Text outRecord;
  // The kind of component the pass's handler cuts, for the record events.
  ComponentKind componentKind = ComponentKind::kNone;

  // Working fields of the handlers.
  Text placeAux;
  Text firstPlace;
  Text secondPlace;
  Text placeBase;
  Text withinPlace;
  Text languageAux;
  Text ethnicAux;
  Text formAux;
  Text formMainPart;
  Text personalAux;
  Text nameAux;
  Text timeAux;
  Text characteristicAux;
  Text pointOfViewAux;
  Text analogyNumber;
};

// Before the bytes of `rest` change: the notation's view becomes a copy of its own.
inline void KeepNotation(LineState& s) {
  if (s.out.tap.idle() || s.notation.data() == s.keptNotation.data()) return;
  s.keptNotation.assign(s.notation);
  s.notation = s.keptNotation.view();
}

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_LINE_STATE_H_
