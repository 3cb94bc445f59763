// Holding each record until its lines are analysed, then planning its UDC fields and handing it
// to the rewriter of its format; counting and naming what stayed as it was.
#include "marc/marc_writer.h"

#include <limits>

#include "output/number_format.h"

namespace udcsplit::marc {

MarcWriter::MarcWriter(OutputStream& out, InputFormat format)
    : out_(out), rewriter_(MakeRecordRewriter(format)) {}

MarcWriter::~MarcWriter() = default;

void MarcWriter::Piece(InputPiece&& piece) {
  // Bytes that wait for no line go out at once when nothing waits before them: a long run of
  // filler is never queued.
  if (pending_.empty() && piece.lineCount == 0) {
    for (uint64_t k = 0; k < piece.repeat; ++k) out_.Append(piece.raw);
    return;
  }
  Pending pending;
  pending.raw = std::move(piece.raw);
  pending.readable = piece.readable;
  pending.record = std::move(piece.record);
  pending.firstLine = piece.firstLine;
  pending.lineCount = piece.lineCount;
  pending.charset = piece.charset;
  pending.normalized = std::move(piece.normalized);
  pending.repeat = piece.repeat;
  pending.encoding = std::move(piece.encoding);
  pending.form = piece.form;
  pending_.push_back(std::move(pending));
}

std::string_view MarcWriter::TakeNote() {
  if (notes_.empty()) return {};
  note_ = std::move(notes_.front());
  notes_.pop_front();
  return note_;
}

void MarcWriter::RecordWritten(const RecordEvent& event) {
  if (event.line < firstResult_) return;
  while (firstResult_ + static_cast<int64_t>(results_.size()) <= event.line) {
    results_.emplace_back();
  }
  LineResult& result = results_[static_cast<size_t>(event.line - firstResult_)];
  if (result.components.empty()) result.notation.assign(event.notation);
  result.components.push_back({std::string(event.component), event.kind, event.file});
}

void MarcWriter::LineAnalysed(int64_t line) { FlushDone(line + 1); }

const LineResult* MarcWriter::ResultOf(int64_t line) const {
  if (line < firstResult_ || line - firstResult_ >= static_cast<int64_t>(results_.size())) {
    return nullptr;
  }
  return &results_[static_cast<size_t>(line - firstResult_)];
}

void MarcWriter::FlushDone(int64_t currentLine) {
  while (!pending_.empty()) {
    const Pending& front = pending_.front();
    if (front.lineCount > 0 && front.firstLine + front.lineCount - 1 >= currentLine) break;
    Write(front);
    pending_.pop_front();
  }
  // The results of lines before the first record still waiting are no longer needed.
  const int64_t keepFrom = pending_.empty() ? currentLine : pending_.front().firstLine;
  while (!results_.empty() && firstResult_ < keepFrom) {
    results_.pop_front();
    ++firstResult_;
  }
  if (results_.empty() && firstResult_ < keepFrom) firstResult_ = keepFrom;
}

void MarcWriter::Write(const Pending& pending) {
  std::vector<FieldPlan> plans;
  if (pending.record != nullptr) {
    PlanFields(pending, plans);
    std::string rewritten;
    const RecordToRewrite record{pending.raw, *pending.record, pending.encoding, pending.form};
    const bool written = rewriter_->Rewrite(record, plans, rewritten);
    Count(plans, written);
    if (written) {
      out_.Append(rewritten);
      return;
    }
  } else if (pending.readable) {
    unchanged_ += pending.lineCount;
    if (marks_) {
      for (int64_t k = 0; k < pending.lineCount; ++k) marks_(pending.firstLine + k, {});
    }
  }
  for (uint64_t k = 0; k < pending.repeat; ++k) out_.Append(pending.raw);
}

void MarcWriter::Count(const std::vector<FieldPlan>& plans, bool written) {
  for (const FieldPlan& plan : plans) {
    if (written && !plan.data.empty()) {
      ++rewritten_;
      if (marks_) marks_(plan.line, kSplitMark);
      continue;
    }
    ++unchanged_;
    if (marks_) marks_(plan.line, TextOf(plan.kept).table);
    if (plan.kept == KeptReason::kNone) continue;
    ++kept_[static_cast<size_t>(plan.kept)];
    std::string note(kKeptFieldLabel);
    note += FormatNumber(plan.line);
    note += kKeptReasonLabel;
    note += TextOf(plan.kept).log;
    notes_.push_back(std::move(note));
  }
}

void MarcWriter::PlanFields(const Pending& pending, std::vector<FieldPlan>& plans) {
  const ParsedRecord& record = *pending.record;
  int64_t line = pending.firstLine;
  for (const size_t k : record.udcFields) {
    const auto index = static_cast<size_t>(line - pending.firstLine);
    const bool normalized = index < pending.normalized.size() && pending.normalized[index];
    plans.push_back(PlanUdcField(record.fields[k].data, line, ResultOf(line), normalized,
                                 *pending.charset, rewriter_->MaxFieldLength()));
    plans.back().field = k;
    ++line;
  }
}

void MarcWriter::Finish(MarcLineSource& input) {
  FlushDone(std::numeric_limits<int64_t>::max());
  // The rest comes here, whoever heard the pieces before: a loop on several threads that ended
  // on a signal or a stop leaves its batches' listener behind, and frees it.
  input.SetListener(this);
  input.PassRest();
  FlushDone(std::numeric_limits<int64_t>::max());
}

}  // namespace udcsplit::marc
