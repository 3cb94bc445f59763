// Record lines and their two log lines, in the order each writer fixes.
#include "output/record_writers.h"

#include "output/log.h"

namespace udcsplit {

void WriteOutLine(RunState& s) {
  s.locationLabel = output_text::kWriteOutLineLabel;
  LogLine(s, output_text::kProcessed);
  LogLine(s, s.outRecord);
  s.okFile->Append(s.outRecord);
  s.okFile->EndLine();
}

void WriteProblem(RunState& s) {
  s.locationLabel = output_text::kWriteProblemLabel;
  s.problemsFile->Append(s.outRecord);
  s.problemsFile->EndLine();
  LogLine(s, output_text::kProblem);
  LogLine(s, s.outRecord);
}

}  // namespace udcsplit
