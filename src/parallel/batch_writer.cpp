// Writing the batches to the run's files, in input order.
#include "parallel/batch_writer.h"

#include <cstdint>
#include <string_view>

#include "base/run_error.h"
#include "loop/loop_text.h"

namespace udcsplit {

BatchWriter::BatchWriter(const PipelineRun& run) : run_(run), streams_(Batch::Streams(run.sinks)) {
  for (const OutputStream* stream : streams_) oldestStart_.push_back(stream->Position());
}

BatchOutcome BatchWriter::WriteOverflow(const Batch& batch,
                                        const std::vector<std::vector<Segment*>>& segments) {
  BatchOutcome failed;
  std::vector<std::string_view> blocks;
  for (size_t k = 0; k < streams_.size(); ++k) {
    if (segments[k].empty()) continue;
    blocks.clear();
    for (const Segment* segment : segments[k]) blocks.push_back(segment->view());
    try {
      streams_[k]->AppendBlocks(blocks);
    } catch (const RunError& e) {
      if (!failed) failed = {e.number(), loop_text::kPollLabel, batch.firstLine() - 1};
    }
  }
  return failed;
}

BatchOutcome BatchWriter::WriteGroup(std::span<const Part> group) {
  Batch& last = *group.back().batch;
  BatchOutcome failed;
  std::vector<std::string_view> blocks;
  for (size_t k = 0; k < streams_.size(); ++k) {
    blocks.clear();
    for (const Part& part : group) {
      for (const Segment* segment : (*part.overflow)[k]) blocks.push_back(segment->view());
      blocks.push_back(part.batch->TakeOutput(k));
    }
    try {
      streams_[k]->AppendBlocks(blocks);
    } catch (const RunError& e) {
      if (!failed) failed = {e.number(), loop_text::kPollLabel, last.lastLine()};
    }
  }
  // The listeners hear the events of the group; of a batch that failed, first those of its
  // lines analysed whole, so that the journal can note where they end, then the rest.
  const bool lastFailed = static_cast<bool>(last.outcome());
  const bool events = !run_.sinks.tap.idle() || run_.pieces != nullptr;
  // The counts of a batch go with its events, a batch at a time; the failing line's part is
  // counted as its records are heard.
  if (!run_.sinks.tap.idle() && !failed) {
    for (const Part& part : group) run_.sinks.tap.counts()->Add(part.batch->counts());
  }
  const auto handOn = [&](Batch& batch, int64_t throughLine) {
    if (!events || failed) return;
    int64_t line = batch.firstLine();
    try {
      batch.events().HandOn(run_.sinks.tap.listener(), run_.pieces, batch.firstLine(), throughLine,
                            line);
    } catch (const RunError& e) {
      failed = {e.number(), loop_text::kPollLabel, line};
    }
  };
  for (const Part& part : group) {
    handOn(*part.batch, part.batch == &last && lastFailed ? last.lastLine() : INT64_MAX);
  }
  // Every batch ends at the end of an input line: where the files stand for a recovery. A batch
  // that failed ends with its failing line's own part, after the end of the line before it.
  if (!failed) {
    try {
      if (lastFailed) {
        run_.lineEnds.MarkAt(last.lastLine(), LastWholeLineEnd(group));
      } else {
        run_.lineEnds.Mark(last.lastLine());
      }
    } catch (const RunError& e) {
      failed = {e.number(), loop_text::kPollLabel, last.lastLine()};
    }
  }
  if (lastFailed) handOn(last, INT64_MAX);
  for (size_t k = 0; k < streams_.size(); ++k) oldestStart_[k] = streams_[k]->Position();
  if (lastFailed) return last.outcome();
  return failed;
}

RecordFileOffsets BatchWriter::LastWholeLineEnd(std::span<const Part> group) const {
  std::vector<uint64_t> at = oldestStart_;
  for (size_t k = 0; k < streams_.size(); ++k) {
    for (size_t b = 0; b + 1 < group.size(); ++b) at[k] += group[b].batch->Bytes(k);
    at[k] += group.back().batch->BytesThroughLastLine(k);
  }
  const auto offsetOf = [&](const OutputStream* stream) {
    for (size_t k = 0; k < streams_.size(); ++k) {
      if (streams_[k] == stream) return at[k];
    }
    return uint64_t{0};
  };
  return {offsetOf(run_.sinks.ok), offsetOf(run_.sinks.problems), offsetOf(run_.sinks.log)};
}

}  // namespace udcsplit
