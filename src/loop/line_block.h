// The steps of a line that the loop on one thread and the analysis threads of the loop on several
// share: the line block of the log, the item id width, and the cut before the analysis. They are
// inline, so that each loop keeps them in its own body.
#ifndef UDCSPLIT_LOOP_LINE_BLOCK_H_
#define UDCSPLIT_LOOP_LINE_BLOCK_H_

#include <cstdint>
#include <string_view>

#include "analysis/analyse_rest.h"
#include "analysis/line_state.h"
#include "analysis/write_record.h"
#include "base/text_rules.h"
#include "output/log.h"
#include "output/log_text.h"
#include "output/number_format.h"

namespace udcsplit {

// The id width in force after the analysed line `line`: `idWidth` once it is above 0, else the
// position of the line's first space (0 when it has none). The run's one id width is fixed so by
// the first analysed line with a space.
inline int64_t IdWidthAfter(int64_t idWidth, std::string_view line) {
  if (idWidth != 0) return idWidth;
  const size_t space = line.find(' ');
  return space == std::string_view::npos ? 0 : static_cast<int64_t>(space) + 1;
}

// The width the line `line` is cut at: `ownIdWidth` when it is above 0 (a MARC field, cut at its
// own record's id), else the run's one id width.
inline int64_t CutWidth(int64_t idWidth, int64_t ownIdWidth, std::string_view line) {
  return ownIdWidth > 0 ? ownIdWidth : IdWidthAfter(idWidth, line);
}

// Lines 1 to 3 of the log's block for the line in `rest`, numbered `lineNumber`.
inline void LogLineBlockStart(LineState& s, CounterForm& lineNumberForm) {
  LogLine(s.out, log_text::kBlockStart, kCrLf, log_text::kLineNumber,
          lineNumberForm.Of(s.lineNumber));
  LogLine(s.out, s.rest);
}
// Line 4 of the block: the end-of-file value, -1 right after the last line was read, else 0.
inline void LogEofValue(LineState& s, int eofValue) {
  LogNumber(s.out, log_text::kEofValue, eofValue);
}

// Cuts the line in `rest` at CutWidth, then analyses it. A line shorter than the width is
// error 5.
inline void CutAndAnalyseLine(LineState& s, int64_t ownIdWidth) {
  s.idWidth = CutWidth(s.idWidth, ownIdWidth, s.rest);
  Assign(s.itemId, Left(s.rest, s.idWidth));
  KeepRight(s.rest, Length(s.rest) - s.idWidth);
  // The tap stays that of the line while it is analysed: read once, not again after it.
  const RecordTap tap = s.out.tap;
  if (!tap.idle()) [[unlikely]] {
    s.notation = s.rest.view();
    tap.LineBegun(s.lineNumber);
    if (tap.hearsLines()) TellLineRead(s);
  }
  AnalyseRest(s);
  if (!tap.idle()) [[unlikely]] {
    tap.LineAnalysed(s.lineNumber);
  }
}

}  // namespace udcsplit

#endif  // UDCSPLIT_LOOP_LINE_BLOCK_H_
