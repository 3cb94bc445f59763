// Reading records ahead of the line loop, one record at a time, and handing every piece on.
#include "marc/marc_input.h"

#include "base/run_error.h"
#include "base/run_exits.h"
#include "marc/udc_field.h"
#include "output/number_format.h"
#include "platform/signals.h"

namespace udcsplit::marc {
namespace {

constexpr std::string_view kSkippedRecord = "Olvashatatlan rekord, kihagyva. Sorszama: ";
constexpr std::string_view kSkippedOffset = "Helye (bajt): ";
constexpr std::string_view kSkippedReason = "Oka: ";
constexpr std::string_view kFillerStarts = "Rekordok kozotti kitoltes kezdodik. Helye (bajt): ";
constexpr std::string_view kFillerEnds = "Rekordok kozotti kitoltes vege. Hossza (bajt): ";
constexpr std::string_view kJunk = "Olvashatatlan bajtok rekordok kozott, kihagyva. Helye (bajt): ";
constexpr std::string_view kJunkLength = "Hossza (bajt): ";

}  // namespace

MarcLineSource::MarcLineSource(std::unique_ptr<ByteSource> source, InputFormat format,
                               MarcSettings settings)
    : reader_(format, std::move(settings)) {
  if (format == InputFormat::kMarcXml) {
    xml_ = std::make_unique<XmlRecordReader>(std::move(source));
  } else {
    framer_ = std::make_unique<RecordFramer>(std::move(source));
  }
}

MarcLineSource::~MarcLineSource() = default;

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

void MarcLineSource::NoteFiller(const Chunk& chunk) {
  if (chunk.filler == Chunk::Filler::kStarts) {
    notes_.push_back(std::string(kFillerStarts) + FormatNumber(static_cast<int64_t>(chunk.offset)));
  } else if (chunk.filler == Chunk::Filler::kEnds) {
    notes_.push_back(std::string(kFillerEnds) +
                     FormatNumber(static_cast<int64_t>(chunk.fillerLength)));
  }
}

void MarcLineSource::NoteJunk(const Chunk& chunk) {
  std::string note(kJunk);
  note += FormatNumber(static_cast<int64_t>(chunk.offset));
  note += kJunkLength;
  note += FormatNumber(static_cast<int64_t>(chunk.bytes.size()));
  notes_.push_back(std::move(note));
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
    if (chunk.kind == Chunk::Kind::kJunk) {
      NoteJunk(chunk);
      TellGap(chunk.bytes);
      continue;
    }
    TakeRecord(chunk);
  }
  TellHeld();
  return lineCount_ > 0;
}

void MarcLineSource::TakeRecord(const Chunk& chunk) {
  ++recordNumber_;
  InputPiece piece;
  RecordFault fault = chunk.fault;
  std::string_view parsed;  // where the record's fields stand
  if (chunk.kind == Chunk::Kind::kRecord) {
    parsed = xml_ != nullptr ? std::string_view(xml_->Fields().bytes) : IsoOf(chunk);
    if (fault == RecordFault::kNone) {
      piece.firstLine = linesGiven_ + static_cast<int64_t>(lineCount_) + 1;
      fault = xml_ != nullptr ? reader_.ReadFields(xml_->Fields().fields, recordNumber_, lines_,
                                                   lineCount_, piece)
                              : reader_.Read(parsed, recordNumber_, lines_, lineCount_, piece);
    }
    if (xml_ != nullptr) {
      piece.encoding = xml_->Encoding();
      piece.form = xml_->Form();
    }
  }
  if (fault != RecordFault::kNone) {
    piece = InputPiece{};
    parsed = {};
    Skip(chunk, fault);
  }
  Tell(std::move(piece), chunk.bytes, parsed);
}

std::string_view MarcLineSource::IsoOf(const Chunk& chunk) {
  if (LeaderLength(chunk.bytes) == static_cast<int>(chunk.bytes.size())) return chunk.bytes;
  // A wrong length whose terminator was found: the record is read at its real length.
  scratch_.assign(chunk.bytes);
  if (scratch_.size() <= kMaxRecordLength) {
    const std::string digits = std::to_string(100000 + scratch_.size()).substr(1);
    scratch_.replace(0, 5, digits);
  }
  return scratch_;
}

void MarcLineSource::Tell(InputPiece&& piece, std::string_view raw, std::string_view parsed) {
  if (listener_ == nullptr) return;
  TellHeld();
  piece.raw.assign(raw);
  // Only a record of 080 fields can be written back split; the others go out as they came in.
  if (piece.readable && piece.udcTag == kMarc21UdcTag && piece.lineCount > 0) {
    piece.record = reader_.Parsed(
        parsed, xml_ != nullptr ? xml_->Fields().innerMarkup : std::vector<InnerMarkup>());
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
  const RecordLine& next = lines_[nextLine_++];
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
