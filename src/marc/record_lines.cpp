// A record's layout, yaz's acceptance, its id and its UDC fields as lines.
#include "marc/record_lines.h"

#include <algorithm>

#include "base/run_error.h"
#include "marc/udc_field.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {
namespace {

yaz_marc_t Yaz(void* handle) { return static_cast<yaz_marc_t>(handle); }

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// A byte that would break the line structure of the output files stands as a space.
void BlankControlBytes(std::string& text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
}

}  // namespace

RecordLines::RecordLines(InputFormat format, MarcSettings settings)
    : format_(format), settings_(std::move(settings)), yaz_(LoadedYaz().yaz_marc_create()) {
  if (!settings_.charset.empty() && Cached(chosen_, settings_.charset) == nullptr) {
    throw RunError(kErrorIo);
  }
}

RecordLines::~RecordLines() = default;

void RecordLines::YazDestroy::operator()(void* yaz) const {
  LoadedYaz().yaz_marc_destroy(Yaz(yaz));
}

Charset* RecordLines::Cached(std::unique_ptr<Charset>& slot, std::string_view name) {
  if (slot == nullptr) slot = Charset::Open(name);
  return slot.get();
}

Charset* RecordLines::CharsetFor(std::string_view leader, std::string_view tag) {
  if (format_ == InputFormat::kMarcXml) return Cached(utf8_, "UTF-8");
  if (chosen_ != nullptr) return chosen_.get();
  if (tag == kMarc21UdcTag && leader[9] != 'a') return Cached(marc8_, "MARC-8");
  return Cached(utf8_, "UTF-8");
}

bool RecordLines::ReadId(Charset& charset, int64_t number) {
  id_.clear();
  for (const Field& field : fields_) {
    if (field.tag != kControlNumberTag) continue;
    if (charset.ToNfcUtf8(Trimmed(field.data), converted_) == Charset::Reading::kFailed) {
      return false;
    }
    id_ = Trimmed(converted_);
    break;
  }
  if (id_.empty()) id_ = "#" + std::to_string(number);
  BlankControlBytes(id_);
  return true;
}

RecordFault RecordLines::Read(std::string_view iso, int64_t number, std::vector<RecordLine>& lines,
                              size_t& count, InputPiece& piece) {
  if (const RecordFault fault = ReadLayout(iso, fields_); fault != RecordFault::kNone) {
    return fault;
  }
  if (LoadedYaz().yaz_marc_read_iso2709(Yaz(yaz_.get()), iso.data(),
                                        static_cast<int>(iso.size())) <= 0) {
    return RecordFault::kBadLeader;
  }
  return TakeLines(iso.substr(0, kLeaderLength), number, lines, count, piece);
}

RecordFault RecordLines::ReadFields(const std::vector<Field>& fields, int64_t number,
                                    std::vector<RecordLine>& lines, size_t& count,
                                    InputPiece& piece) {
  fields_ = fields;
  return TakeLines({}, number, lines, count, piece);
}

RecordFault RecordLines::TakeLines(std::string_view leader, int64_t number,
                                   std::vector<RecordLine>& lines, size_t& count,
                                   InputPiece& piece) {
  std::string_view tag = settings_.udcField;
  if (tag.empty()) {
    const bool has080 = std::any_of(fields_.begin(), fields_.end(),
                                    [](const Field& f) { return f.tag == kMarc21UdcTag; });
    tag = has080 ? kMarc21UdcTag : kUnimarcUdcTag;
  }
  Charset* charset = CharsetFor(leader, tag);
  if (!ReadId(*charset, number)) return RecordFault::kNotConvertible;
  const size_t first = count;
  udcFields_.clear();
  for (size_t k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    if (!IsUdcLine(field, tag)) continue;
    udcFields_.push_back(k);
    if (piece.edition.empty()) {
      UdcEdition(tag, field.data, [&](std::string_view name, std::string_view value) {
        if (charset->ToNfcUtf8(value, editionValue_) == Charset::Reading::kFailed) return;
        piece.edition.emplace_back(std::string(name), editionValue_);
      });
    }
    UdcNotation(tag, field.data.substr(2), notation_);
    const Charset::Reading reading = charset->ToNfcUtf8(notation_, converted_);
    if (reading == Charset::Reading::kFailed) {
      count = first;
      piece.normalized.clear();
      return RecordFault::kNotConvertible;
    }
    if (reading == Charset::Reading::kNormalized) {
      piece.normalized.resize(count - first + 1, false);
      piece.normalized.back() = true;
    }
    BlankControlBytes(converted_);
    if (count == lines.size()) lines.emplace_back();
    RecordLine& line = lines[count++];
    line.text.assign(id_);
    line.text += ' ';
    line.text += converted_;
    line.idWidth = static_cast<int64_t>(id_.size()) + 1;
  }
  piece.readable = true;
  piece.udcTag = tag == kMarc21UdcTag    ? kMarc21UdcTag
                 : tag == kUnimarcUdcTag ? kUnimarcUdcTag
                                         : std::string_view();
  piece.lineCount = static_cast<int64_t>(count - first);
  piece.charset = charset;
  return RecordFault::kNone;
}

}  // namespace udcsplit::marc
