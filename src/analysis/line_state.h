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
  // The whole notation as it was cut from the line, for the record events; kept only when
  // something listens.
  Text notation;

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

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_LINE_STATE_H_
