// Rewriting the clean 080 fields of a record, and building the record anew through yaz.
#include "marc/marc_writer.h"

#include <algorithm>
#include <limits>

#include "marc/iso2709.h"
#include "marc/udc_field.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {
namespace {

yaz_marc_t Yaz(void* handle) { return static_cast<yaz_marc_t>(handle); }

// Fields whose subfields are data ($a 621.3), as the line source counts them.
bool IsUdcField(const Field& field) { return field.tag == "080" && field.data.size() >= 2; }

// The field with its first $a replaced by `parts` ($a, $x ...) and its $x dropped; the other
// subfields, and anything before the first, stay where they were.
std::string RewrittenField(std::string_view data, const std::vector<std::string>& parts) {
  std::string field(data.substr(0, 2));
  const std::string_view subfields = data.substr(2);
  const size_t first = subfields.find(kSubfieldStart);
  field += subfields.substr(0, first == std::string_view::npos ? subfields.size() : first);
  bool haveA = false;
  ForEachSubfield(subfields, [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      for (size_t k = 0; k < parts.size(); ++k) {
        field += kSubfieldStart;
        field += k == 0 ? 'a' : 'x';
        field += parts[k];
      }
    } else if (code != 'x') {
      field += kSubfieldStart;
      field += code;
      field += value;
    }
  });
  return field;
}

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
  pending.writable = piece.readable && piece.udcTag == "080" && piece.lineCount > 0;
  if (pending.writable) pending.iso = std::move(piece.iso);
  pending.firstLine = piece.firstLine;
  pending.lineCount = piece.lineCount;
  pending.charset = piece.charset;
  pending.utf8Document = piece.utf8Document;
  pending.normalized = std::move(piece.normalized);
  pending.repeat = piece.repeat;
  pending_.push_back(std::move(pending));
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

const MarcWriter::LineResult* MarcWriter::ResultOf(int64_t line) const {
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
  std::string rewritten;
  int64_t fields = 0;
  if (pending.writable && Rewrite(pending, rewritten, fields)) {
    out_.Append(rewritten);
    rewritten_ += fields;
    unchanged_ += pending.lineCount - fields;
    return;
  }
  for (uint64_t k = 0; k < pending.repeat; ++k) out_.Append(pending.raw);
  if (pending.readable) unchanged_ += pending.lineCount;
}

bool MarcWriter::CleanSplit(const Pending& pending, int64_t line, std::string_view data,
                            std::vector<std::string>& parts) {
  const auto index = static_cast<size_t>(line - pending.firstLine);
  if (index < pending.normalized.size() && pending.normalized[index]) return false;
  const LineResult* result = ResultOf(line);
  if (result == nullptr || result->components.empty()) return false;
  std::string joined;
  for (size_t k = 0; k < result->components.size(); ++k) {
    const Component& c = result->components[k];
    if (c.file != RecordFile::kProcessed) return false;
    if ((k == 0) != (c.kind == ComponentKind::kMain)) return false;
    joined += c.text;
  }
  if (joined != result->notation) return false;
  // Back in the record's own set, the parts must give the field's bytes again.
  parts.clear();
  std::string rawJoined;
  for (const Component& c : result->components) {
    parts.emplace_back();
    if (!pending.charset->FromUtf8(c.text, parts.back())) return false;
    rawJoined += parts.back();
  }
  std::string notation;
  UdcNotation("080", data.substr(2), notation);
  return rawJoined == notation;
}

bool MarcWriter::Rewrite(const Pending& pending, std::string& out, int64_t& fields) {
  std::vector<Field> layout;
  if (ReadLayout(pending.iso, layout) != RecordFault::kNone) return false;
  std::vector<std::string> data;
  std::vector<bool> changed;
  std::vector<std::string> parts;
  int64_t line = pending.firstLine;
  fields = 0;
  for (const Field& field : layout) {
    data.emplace_back(field.data);
    changed.push_back(false);
    if (!IsUdcField(field)) continue;
    if (CleanSplit(pending, line, field.data, parts)) {
      std::string rewritten = RewrittenField(field.data, parts);
      if (rewritten.size() + 1 <= kMaxFieldLength && rewritten != field.data) {
        data.back() = std::move(rewritten);
        changed.back() = true;
        ++fields;
      }
    }
    ++line;
  }
  if (fields == 0) return false;
  yaz_marc_t mt = Yaz(yaz_);
  LoadRecord(mt, pending.iso.substr(0, kLeaderLength), layout, data);
  WRBUF written = LoadedYaz().wrbuf_alloc();
  const bool ok = LoadedYaz().yaz_marc_write_iso2709(mt, written) == 0;
  std::string iso(wrbuf_buf(written), wrbuf_len(written));
  LoadedYaz().wrbuf_rewind(written);
  // The new record must hold every other field as it was, within the format's limits.
  std::vector<Field> check;
  bool same = ok && iso.size() <= kMaxRecordLength &&
              ReadLayout(iso, check) == RecordFault::kNone && check.size() == layout.size();
  for (size_t k = 0; same && k < check.size(); ++k) {
    same = check[k].tag == layout[k].tag && check[k].data == data[k];
  }
  if (same && format_ == InputFormat::kMarcXml) {
    same = LoadedYaz().yaz_marc_write_marcxml(mt, written) == 0;
    iso.assign(wrbuf_buf(written), wrbuf_len(written));
    // The record takes the place of the element alone; what followed it stays as it was.
    while (!iso.empty() && iso.back() == '\n') iso.pop_back();
    // yaz writes UTF-8; in a document of another encoding only a record of plain ASCII fits.
    same = same && (pending.utf8Document || std::all_of(iso.begin(), iso.end(), [](char c) {
                      return static_cast<unsigned char>(c) < 0x80;
                    }));
  }
  LoadedYaz().wrbuf_destroy(written);
  if (!same) return false;
  out = std::move(iso);
  return true;
}

void MarcWriter::Finish(MarcLineSource& input) {
  FlushDone(std::numeric_limits<int64_t>::max());
  input.PassRest();
  FlushDone(std::numeric_limits<int64_t>::max());
}

}  // namespace udcsplit::marc
