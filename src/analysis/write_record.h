// Writing a component: the record `itemId` + prefix mark + component goes to its file through the
// record writers (output/record_writers), and the listener, when there is one, hears of it as a
// plain value.
//
// Each writer stores its own step name in `locationLabel`, which stays in force until the caller
// sets its next step; nothing else of the state changes but `outRecord`.
#ifndef UDCSPLIT_ANALYSIS_WRITE_RECORD_H_
#define UDCSPLIT_ANALYSIS_WRITE_RECORD_H_

#include <string_view>

#include "analysis/line_state.h"
#include "base/record_event.h"
#include "base/text_rules.h"
#include "output/record_writers.h"

namespace udcsplit {

// `outRecord` = `itemId` + prefix mark + `component`.
inline void BuildRecord(LineState& s, std::string_view component) {
  Join(s.outRecord, s.itemId, s.config->prefixMark, component);
}

// The record event of `component`, written to `file`.
inline RecordEvent EventOf(const LineState& s, std::string_view component, RecordFile file) {
  std::string_view id = s.itemId.view();
  if (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  return {s.lineNumber,
          id,
          s.notation,
          component,
          s.componentKind,
          file,
          file == RecordFile::kProblems ? s.problemReason : ProblemReason::kNone};
}

// Tells the tap of the line whose analysis begins, with the syntax check of its notation where it
// wants that. Out of line, as TellTap.
void TellLineRead(LineState& s);

// Tells the tap of `component`, just written to `file`. Out of line: only a run that makes
// outputs beside the three files gets here.
void TellTap(const LineState& s, std::string_view component, RecordFile file);

// Writes `component` as a record to `file`.
inline void WriteRecord(LineState& s, std::string_view component, RecordFile file) {
  BuildRecord(s, component);
  if (file == RecordFile::kProcessed) {
    s.locationLabel = output_text::kWriteOutLineLabel;
    WriteOutLine(s.out, s.outRecord);
  } else {
    s.locationLabel = output_text::kWriteProblemLabel;
    WriteProblem(s.out, s.outRecord);
  }
  const RecordTap& tap = s.out.tap;
  if (!tap.idle()) [[unlikely]] {
    // Counted in place: a record of the processed items then costs an increment and no event,
    // unless a listener wants every record.
    tap.Count(s.componentKind, file);
    if (tap.Hears(file)) TellTap(s, component, file);
  }
}

// Writes `component` to the processed-items file.
inline void WriteComponent(LineState& s, std::string_view component) {
  WriteRecord(s, component, RecordFile::kProcessed);
}

// The file of the component at hand: the problem items when `problemFlag` is set, else the
// processed items.
inline RecordFile FlaggedFile(const LineState& s) {
  return s.problemFlag ? RecordFile::kProblems : RecordFile::kProcessed;
}

// Writes `component` to FlaggedFile.
inline void WriteComponentOrProblem(LineState& s, std::string_view component) {
  WriteRecord(s, component, FlaggedFile(s));
}

// The component becomes a problem for `reason`, unless an earlier reason made it one already.
inline void FlagProblem(LineState& s, ProblemReason reason) {
  if (!s.problemFlag) s.problemReason = reason;
  s.problemFlag = true;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_WRITE_RECORD_H_
