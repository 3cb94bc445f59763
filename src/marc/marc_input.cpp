// Reading records ahead of the line loop, one record at a time.
#include "marc/marc_input.h"

#include <algorithm>

#include "base/run_error.h"
#include "base/run_exits.h"
#include "marc/udc_field.h"
#include "marc/yaz_library.h"
#include "output/number_format.h"
#include "platform/signals.h"

namespace udcsplit::marc {
namespace {

constexpr std::string_view kSkippedRecord = "Olvashatatlan rekord, kihagyva. Sorszama: ";
constexpr std::string_view kSkippedOffset = "Helye (bajt): ";
constexpr std::string_view kSkippedReason = "Oka: ";
constexpr std::string_view kFillerStarts = "Rekordok kozotti kitoltes kezdodik. Helye (bajt): ";
constexpr std::string_view kFillerEnds = "Rekordok kozotti kitoltes vege. Hossza (bajt): ";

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

MarcLineSource::MarcLineSource(std::unique_ptr<ByteSource> source, InputFormat format,
                               MarcSettings settings)
    : format_(format), settings_(std::move(settings)), yaz_(LoadedYaz().yaz_marc_create()) {
  if (!settings_.charset.empty() && Cached(chosen_, settings_.charset) == nullptr) {
    throw RunError(kErrorIo);
  }
  if (format_ == InputFormat::kMarcXml) {
    xml_ = std::make_unique<XmlRecordReader>(std::move(source));
  } else {
    framer_ = std::make_unique<RecordFramer>(std::move(source));
  }
}

MarcLineSource::~MarcLineSource() = default;

void MarcLineSource::YazDestroy::operator()(void* yaz) const {
  LoadedYaz().yaz_marc_destroy(Yaz(yaz));
}

Charset* MarcLineSource::Cached(std::unique_ptr<Charset>& slot, std::string_view name) {
  if (slot == nullptr) slot = Charset::Open(name);
  return slot.get();
}

Charset* MarcLineSource::CharsetFor(std::string_view leader, std::string_view tag) {
  if (format_ == InputFormat::kMarcXml) return Cached(utf8_, "UTF-8");
  if (chosen_ != nullptr) return chosen_.get();
  if (tag == kMarc21UdcTag && leader[9] != 'a') return Cached(marc8_, "MARC-8");
  return Cached(utf8_, "UTF-8");
}

bool MarcLineSource::NextPiece(Chunk& chunk) {
  return framer_ != nullptr ? framer_->Next(chunk) : xml_->Next(chunk);
}

void MarcLineSource::Skip(const Chunk& chunk, RecordFault fault) {
  ++skipped_;
  if (skipListener_ != nullptr) skipListener_->RecordSkipped(recordNumber_, chunk.offset, fault);
  std::string note(kSkippedRecord);
  note += FormatNumber(recordNumber_);
  note += kSkippedOffset;
  note += FormatNumber(static_cast<int64_t>(chunk.offset));
  note += kSkippedReason;
  note += FaultText(fault);
  notes_.push_back(std::move(note));
}

RecordFault MarcLineSource::TakeRecord(std::string_view iso, InputPiece& piece) {
  if (const RecordFault fault = ReadLayout(iso, fields_); fault != RecordFault::kNone) {
    return fault;
  }
  if (LoadedYaz().yaz_marc_read_iso2709(Yaz(yaz_.get()), iso.data(),
                                        static_cast<int>(iso.size())) <= 0) {
    return RecordFault::kBadLeader;
  }
  std::string_view tag = settings_.udcField;
  if (tag.empty()) {
    const bool has080 = std::any_of(fields_.begin(), fields_.end(),
                                    [](const Field& f) { return f.tag == kMarc21UdcTag; });
    tag = has080 ? kMarc21UdcTag : kUnimarcUdcTag;
  }
  Charset* charset = CharsetFor(iso.substr(0, kLeaderLength), tag);
  id_.clear();
  for (const Field& field : fields_) {
    if (field.tag != kControlNumberTag) continue;
    if (charset->ToNfcUtf8(Trimmed(field.data), converted_) == Charset::Reading::kFailed) {
      return RecordFault::kNotConvertible;
    }
    id_ = Trimmed(converted_);
    break;
  }
  if (id_.empty()) id_ = "#" + std::to_string(recordNumber_);
  BlankControlBytes(id_);
  const size_t first = lineCount_;
  udcFields_.clear();
  for (size_t k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    if (!IsUdcLine(field, tag)) continue;
    udcFields_.push_back(k);
    UdcNotation(tag, field.data.substr(2), notation_);
    const Charset::Reading reading = charset->ToNfcUtf8(notation_, converted_);
    if (reading == Charset::Reading::kFailed) {
      lineCount_ = first;
      piece.normalized.clear();
      return RecordFault::kNotConvertible;
    }
    if (reading == Charset::Reading::kNormalized) {
      piece.normalized.resize(lineCount_ - first + 1, false);
      piece.normalized.back() = true;
    }
    BlankControlBytes(converted_);
    if (lineCount_ == lines_.size()) lines_.emplace_back();
    Line& line = lines_[lineCount_++];
    line.text.assign(id_);
    line.text += ' ';
    line.text += converted_;
    line.idWidth = static_cast<int64_t>(id_.size()) + 1;
  }
  piece.readable = true;
  piece.udcTag = tag == kMarc21UdcTag    ? kMarc21UdcTag
                 : tag == kUnimarcUdcTag ? kUnimarcUdcTag
                                         : std::string_view();
  piece.firstLine = linesGiven_ + static_cast<int64_t>(first) + 1;
  piece.lineCount = static_cast<int64_t>(lineCount_ - first);
  piece.charset = charset;
  return RecordFault::kNone;
}

void MarcLineSource::NoteFiller(const Chunk& chunk) {
  if (chunk.filler == Chunk::Filler::kStarts) {
    notes_.push_back(std::string(kFillerStarts) + FormatNumber(static_cast<int64_t>(chunk.offset)));
  } else if (chunk.filler == Chunk::Filler::kEnds) {
    notes_.push_back(std::string(kFillerEnds) +
                     FormatNumber(static_cast<int64_t>(chunk.fillerLength)));
  }
}

void MarcLineSource::PollInLongGap() {
  const int signal = PendingTerminationSignal();
  // Either way out leaves the rest of this run of bytes unread: PassRest does not read on in it.
  stoppedInGap_ = true;
  if (poll_ != nullptr && poll_()) throw ImmediateExit{};
  if (signal != 0) throw SignalExit{signal};
  stoppedInGap_ = false;
}

bool MarcLineSource::ReadAhead() {
  Chunk chunk;
  while (lineCount_ == 0 && !ended_) {
    if (!NextPiece(chunk)) {
      ended_ = true;
      break;
    }
    position_ = static_cast<int64_t>(chunk.offset + chunk.bytes.size());
    if (chunk.kind == Chunk::Kind::kGap) {
      NoteFiller(chunk);
      TellGap(chunk.bytes);
      if (chunk.bytes.size() >= kFillerPiece) PollInLongGap();
      continue;
    }
    ++recordNumber_;
    InputPiece piece;
    RecordFault fault = chunk.fault;
    std::string_view iso;
    if (chunk.kind == Chunk::Kind::kRecord) {
      iso = chunk.bytes;
      if (xml_ != nullptr) {
        iso = xml_->Iso();
      } else if (LeaderLength(iso) != static_cast<int>(iso.size())) {
        // A wrong length whose terminator was found: the record is read at its real length.
        scratch_.assign(iso);
        if (scratch_.size() <= kMaxRecordLength) {
          const std::string digits = std::to_string(100000 + scratch_.size()).substr(1);
          scratch_.replace(0, 5, digits);
        }
        iso = scratch_;
      }
      if (fault == RecordFault::kNone) fault = TakeRecord(iso, piece);
      if (xml_ != nullptr) {
        piece.encoding = xml_->Encoding();
        piece.form = xml_->Form();
      }
    }
    if (fault != RecordFault::kNone) {
      piece = InputPiece{};
      iso = {};
      Skip(chunk, fault);
    }
    Tell(std::move(piece), chunk.bytes, iso);
  }
  TellHeld();
  return lineCount_ > 0;
}

void MarcLineSource::Tell(InputPiece&& piece, std::string_view raw, std::string_view iso) {
  if (listener_ == nullptr) return;
  TellHeld();
  piece.raw.assign(raw);
  // Only a record of 080 fields can be written back split; the others go out as they came in.
  if (piece.readable && piece.udcTag == kMarc21UdcTag && piece.lineCount > 0) {
    piece.record = ParsedRecord::Copy(iso, fields_, udcFields_);
  }
  listener_->Piece(std::move(piece));
}

void MarcLineSource::TellGap(std::string_view bytes) {
  if (listener_ == nullptr) return;
  // A long run of filler comes in pieces of one size, mostly alike (NULs): each piece that
  // repeats the one before is counted, not kept, so that memory stays bounded however long the
  // run (/dev/zero).
  if (heldRepeat_ > 0 && held_ == bytes) {
    ++heldRepeat_;
    return;
  }
  if (bytes.size() < kFillerPiece) {
    Tell({}, bytes, {});
    return;
  }
  TellHeld();
  held_.assign(bytes);
  heldRepeat_ = 1;
}

void MarcLineSource::TellHeld() {
  if (heldRepeat_ == 0 || listener_ == nullptr) return;
  InputPiece piece;
  piece.raw = std::move(held_);
  piece.repeat = heldRepeat_;
  held_.clear();
  heldRepeat_ = 0;
  listener_->Piece(std::move(piece));
}

bool MarcLineSource::AtEnd() {
  if (nextLine_ < lineCount_) return false;
  linesGiven_ += static_cast<int64_t>(nextLine_);
  lineCount_ = nextLine_ = 0;
  return !ReadAhead();
}

void MarcLineSource::ReadLine(Text& line) {
  if (AtEnd()) {
    line.clear();
    idWidth_ = 0;
    return;
  }
  const Line& next = lines_[nextLine_++];
  if (next.text.size() > static_cast<size_t>(kMaxTextLength)) throw RunError(kErrorTextTooLong);
  line = next.text;
  idWidth_ = next.idWidth;
}

void MarcLineSource::PassRest() {
  Chunk chunk;
  try {
    while (!ended_ && NextPiece(chunk)) {
      TellGap(chunk.bytes);
      // The run was stopped inside this long run of bytes, or a signal is ending the program:
      // an endless input (/dev/zero) must not keep it from its end.
      if (chunk.bytes.size() >= kFillerPiece &&
          (stoppedInGap_ || PendingTerminationSignal() != 0)) {
        break;
      }
    }
  } catch (const SignalExit&) {
    // A pipe's or a device's wait for more bytes ended at the signal that is ending the program:
    // what was read is handed on, and the run closes its files as it would have.
  }
  TellHeld();
  ended_ = true;
}

std::string_view MarcLineSource::TakeNote() {
  if (notes_.empty()) {
    // The listener's notes (the records written back) are of lines that are all analysed by
    // the time the loop logs the end of the input.
    const bool allRead = ended_ && nextLine_ >= lineCount_;
    return allRead && listener_ != nullptr ? listener_->TakeNote() : std::string_view();
  }
  note_ = std::move(notes_.front());
  notes_.pop_front();
  return note_;
}

}  // namespace udcsplit::marc
