// Counting the problems of a run, a chunk at a time.
#include "report/problem_counter.h"

#include <string>
#include <vector>

namespace udcsplit {

void ProblemCounter::Count(const EventChunk& chunk) {
  for (size_t k = 0; k < chunk.size(); ++k) {
    if (chunk[k].type == EventChunk::EntryType::kRecord) CountProblem(chunk.EventAt(k));
  }
}

void ProblemCounter::CountProblem(const RecordEvent& event) {
  ++figures_.problemsByReason[static_cast<size_t>(event.reason)];
  if (event.line != lastProblemLine_) {
    ++figures_.problemLines;
    lastProblemLine_ = event.line;
  }
  figures_.problems.Add([&event] {
    return ListedProblem{event.line,
                         std::string(event.itemId),
                         std::string(event.notation),
                         std::string(event.component),
                         event.kind,
                         event.reason};
  });
  tally_.Count(event.notation, event.reason);
}

void ProblemCounter::Rank() {
  const std::vector<NotationCount> top = tally_.Top(kTopNotationLimit);
  figures_.topNotations.clear();
  for (const NotationCount& count : top) {
    figures_.topNotations.push_back({std::string(count.notation), count.problems, count.reasons});
  }
  figures_.distinctNotations = tally_.distinct();
}

void ProblemCounter::Reset() {
  figures_ = ReportFigures();
  tally_ = NotationTally();
  lastProblemLine_ = 0;
}

}  // namespace udcsplit
