// Planning the UDC fields of a record, then writing it: an ISO 2709 record built anew through
// yaz, a MARCXML record with its rewritten elements put in place of the old ones.
#include "marc/marc_writer.h"

#include <algorithm>
#include <limits>

#include "marc/udc_field.h"
#include "marc/xml_data_fields.h"
#include "marc/yaz_library.h"
#include "output/number_format.h"

namespace udcsplit::marc {
namespace {

yaz_marc_t Yaz(void* handle) { return static_cast<yaz_marc_t>(handle); }

// Gives `fields` to yaz as one record under `leader`.
void LoadRecord(yaz_marc_t mt, std::string_view leader, const std::vector<Field>& fields,
                const std::vector<std::string>& data) {
  LoadedYaz().yaz_marc_reset(mt);
  int indicatorLength, identifierLength, baseAddress, entryLength, startLength, implLength;
  const std::string leaderText(leader);
  LoadedYaz().yaz_marc_set_leader(mt, leaderText.c_str(), &indicatorLength, &identifierLength,
                                  &baseAddress, &entryLength, &startLength, &implLength);
  for (size_t k = 0; k < fields.size(); ++k) {
    const std::string tag(fields[k].tag);
    const std::string_view value = data[k];
    if (IsControlTag(tag)) {
      LoadedYaz().yaz_marc_add_controlfield(mt, tag.c_str(), value.data(), value.size());
      continue;
    }
    LoadedYaz().yaz_marc_add_datafield(mt, tag.c_str(), value.data(),
                                       std::min<size_t>(2, value.size()));
    ForEachSubfield(value.size() > 2 ? value.substr(2) : std::string_view(),
                    [&](char code, std::string_view sub) {
                      std::string codeData(1, code);
                      codeData += sub;
                      LoadedYaz().yaz_marc_add_subfield(mt, codeData.data(), codeData.size());
                    });
  }
}

// The codes of a data field's subfields, in order.
std::string SubfieldCodes(std::string_view data) {
  std::string codes;
  if (data.size() < 2) return codes;
  ForEachSubfield(data.substr(2), [&](char code, std::string_view) { codes += code; });
  return codes;
}

std::string SubfieldCodes(const XmlDataField& field) {
  std::string codes;
  for (const XmlSubfield& subfield : field.subfields) codes += subfield.code;
  return codes;
}

// The record's 080 data field elements, one for each 080 field of `record` in the same order,
// with the same subfields; of them, those of its UDC lines in `matched`. False when they do not
// match so.
bool MatchUdcElements(const std::vector<XmlDataField>& elements, const ParsedRecord& record,
                      std::vector<const XmlDataField*>& matched) {
  matched.clear();
  const auto isUdc = [](const XmlDataField& e) { return e.tag == kMarc21UdcTag; };
  auto element = std::find_if(elements.begin(), elements.end(), isUdc);
  auto line = record.udcFields.begin();
  for (size_t k = 0; k < record.fields.size(); ++k) {
    const Field& field = record.fields[k];
    if (field.tag != kMarc21UdcTag) continue;
    if (element == elements.end() || SubfieldCodes(field.data) != SubfieldCodes(*element)) {
      return false;
    }
    if (line != record.udcFields.end() && *line == k) {
      matched.push_back(&*element);
      ++line;
    }
    element = std::find_if(std::next(element), elements.end(), isUdc);
  }
  return element == elements.end();
}

}  // namespace

MarcWriter::MarcWriter(OutputStream& out, InputFormat format)
    : out_(out), format_(format), yaz_(LoadedYaz().yaz_marc_create()) {}

MarcWriter::~MarcWriter() { LoadedYaz().yaz_marc_destroy(Yaz(yaz_)); }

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
    const bool written = format_ == InputFormat::kMarcXml ? RewriteXml(pending, plans, rewritten)
                                                          : RewriteIso(pending, plans, rewritten);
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
    plans.push_back(
        PlanUdcField(record.fields[k].data, line, ResultOf(line), normalized, *pending.charset));
    plans.back().field = k;
    ++line;
  }
}

void MarcWriter::Keep(std::vector<FieldPlan>& plans, KeptReason reason) const {
  for (FieldPlan& plan : plans) {
    if (plan.data.empty()) continue;
    plan.data.clear();
    plan.kept = reason;
  }
}

bool MarcWriter::FitsTheLimits(const Pending& pending, std::vector<FieldPlan>& plans) const {
  // The limits of ISO 2709 hold for MARCXML too, which is read through it.
  const std::vector<Field>& layout = pending.record->fields;
  size_t size = pending.record->bytes.size();
  bool any = false;
  for (const FieldPlan& plan : plans) {
    if (plan.data.empty()) continue;
    size = size + plan.data.size() - layout[plan.field].data.size();
    any = true;
  }
  if (!any) return false;
  if (size <= kMaxRecordLength) return true;
  Keep(plans, KeptReason::kTooLong);
  return false;
}

bool MarcWriter::RewriteIso(const Pending& pending, std::vector<FieldPlan>& plans,
                            std::string& out) {
  if (!FitsTheLimits(pending, plans)) return false;
  const std::vector<Field>& layout = pending.record->fields;
  std::vector<std::string> data;
  data.reserve(layout.size());
  for (const Field& field : layout) data.emplace_back(field.data);
  for (const FieldPlan& plan : plans) {
    if (!plan.data.empty()) data[plan.field] = plan.data;
  }
  yaz_marc_t mt = Yaz(yaz_);
  LoadRecord(mt, std::string_view(pending.record->bytes).substr(0, kLeaderLength), layout, data);
  WRBUF written = LoadedYaz().wrbuf_alloc();
  const bool ok = LoadedYaz().yaz_marc_write_iso2709(mt, written) == 0;
  std::string iso(wrbuf_buf(written), wrbuf_len(written));
  LoadedYaz().wrbuf_destroy(written);
  // The new record must hold every other field as it was.
  std::vector<Field> check;
  bool same = ok && ReadLayout(iso, check) == RecordFault::kNone && check.size() == layout.size();
  for (size_t k = 0; same && k < check.size(); ++k) {
    same = check[k].tag == layout[k].tag && check[k].data == data[k];
  }
  if (!same) return false;
  out = std::move(iso);
  return true;
}

XmlTextEncoder& MarcWriter::EncoderFor(const Pending& pending) {
  std::string key = pending.encoding;
  key += static_cast<char>(pending.form);
  std::unique_ptr<XmlTextEncoder>& encoder = encoders_[key];
  if (encoder == nullptr) {
    encoder = std::make_unique<XmlTextEncoder>(pending.encoding, pending.form);
  }
  return *encoder;
}

bool MarcWriter::RewriteXml(const Pending& pending, std::vector<FieldPlan>& plans,
                            std::string& out) {
  if (!FitsTheLimits(pending, plans)) return false;
  XmlTextEncoder& encoder = EncoderFor(pending);
  if (!encoder.usable()) {
    Keep(plans, KeptReason::kEncoding);
    return false;
  }
  std::vector<XmlDataField> elements;
  std::vector<const XmlDataField*> udc;
  if (!FindDataFields(pending.raw, pending.form, elements) ||
      !MatchUdcElements(elements, *pending.record, udc)) {
    Keep(plans, KeptReason::kMarkup);
    return false;
  }
  out.clear();
  size_t copied = 0;
  std::string element;
  for (size_t k = 0; k < plans.size(); ++k) {
    FieldPlan& plan = plans[k];
    if (plan.data.empty()) continue;
    if (!RewriteXmlField(pending.raw, *udc[k], plan.utf8, encoder, element)) {
      plan.data.clear();
      plan.kept = KeptReason::kMarkup;
      continue;
    }
    out.append(pending.raw, copied, udc[k]->begin - copied);
    out += element;
    copied = udc[k]->end;
  }
  if (copied == 0) return false;
  out.append(pending.raw, copied);
  return true;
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
