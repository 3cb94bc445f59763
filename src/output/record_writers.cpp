// Record lines and their two log lines, in the order each writer fixes.
#include "output/record_writers.h"

#include "output/log.h"

namespace udcsplit {

void WriteOutLine(RunState& s) {
  s.locationLabel = output_text::kWriteOutLineLabel;
  LogLine(s, output_text::kProcessed, kCrLf, s.outRecord);
  s.okFile->AppendLine(s.outRecord);
  if (s.recordTap != nullptr) s.recordTap->RecordWritten(s, RecordFile::kProcessed);
}

void WriteProblem(RunState& s) {
  s.locationLabel = output_text::kWriteProblemLabel;
  s.problemsFile->AppendLine(s.outRecord);
  LogLine(s, output_text::kProblem, kCrLf, s.outRecord);
  if (s.recordTap != nullptr) s.recordTap->RecordWritten(s, RecordFile::kProblems);
}

}  // namespace udcsplit
