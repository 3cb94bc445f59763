// Framing over one large buffer that keeps at least a whole record of the largest size.
#include "marc/record_framer.h"

#include <algorithm>
#include <cstring>

#include "base/run_error.h"
#include "marc/iso2709.h"

namespace udcsplit::marc {
namespace {

constexpr size_t kCapacity = size_t{1} << 20;
// What a search for the terminator looks through before it gives the record up.
constexpr size_t kSearchLimit = kMaxRecordLength + 1;

}  // namespace

RecordFramer::RecordFramer(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)), buffer_(kCapacity) {}

size_t RecordFramer::Ensure(size_t count) {
  while (end_ - begin_ < count && !eof_) {
    if (begin_ > 0 && buffer_.size() - begin_ < count) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      bufferOffset_ += begin_;
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const size_t got = source_->Read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    if (got > 0) continue;
    eof_ = true;
    // A file cut while it was read ends early, maybe in the middle of a record: that is no end
    // of the records.
    if (source_->Shrunk()) throw RunError(kErrorIo);
  }
  return std::min(count, end_ - begin_);
}

void RecordFramer::Emit(Chunk& chunk, Chunk::Kind kind, size_t length, RecordFault fault) {
  chunk.kind = kind;
  chunk.bytes = std::string_view(buffer_.data() + begin_, length);
  chunk.offset = bufferOffset_ + begin_;
  chunk.fault = fault;
  chunk.filler = Chunk::Filler::kNone;
  chunk.fillerLength = 0;
  begin_ += length;
}

void RecordFramer::EmitFiller(Chunk& chunk) {
  // One byte past a piece tells whether the run goes on after it.
  constexpr size_t kLook = kFillerPiece + 1;
  size_t length = 0;
  while (length < kLook && Ensure(length + 1) > length) {
    const size_t available = std::min(kLook, end_ - begin_);
    const char* data = buffer_.data() + begin_;
    while (length < available && IsFillerByte(data[length])) ++length;
    if (length < available) break;
  }
  const bool goesOn = length == kLook;
  if (fillerSoFar_ == 0 && !goesOn) {
    Emit(chunk, Chunk::Kind::kGap, length, RecordFault::kNone);
    return;
  }
  const size_t piece = goesOn ? kFillerPiece : length;
  const Chunk::Filler where = fillerSoFar_ == 0 ? Chunk::Filler::kStarts
                              : goesOn          ? Chunk::Filler::kGoesOn
                                                : Chunk::Filler::kEnds;
  Emit(chunk, Chunk::Kind::kGap, piece, RecordFault::kNone);
  fillerSoFar_ += piece;
  chunk.filler = where;
  chunk.fillerLength = fillerSoFar_;
  if (!goesOn) fillerSoFar_ = 0;
}

bool RecordFramer::Next(Chunk& chunk) {
  if (Ensure(1) == 0) return false;
  if (skippingToTerminator_) {
    SkipTail(chunk);
    return true;
  }
  if (fillerSoFar_ > 0 || IsFillerByte(buffer_[begin_])) {
    EmitFiller(chunk);
    return true;
  }
  const int stated = LeaderLength(std::string_view(buffer_.data() + begin_, Ensure(kLeaderLength)));
  if (stated > static_cast<int>(kLeaderLength) &&
      Ensure(static_cast<size_t>(stated)) == static_cast<size_t>(stated) &&
      buffer_[begin_ + static_cast<size_t>(stated) - 1] == kRecordEnd) {
    Emit(chunk, Chunk::Kind::kRecord, static_cast<size_t>(stated), RecordFault::kNone);
    return true;
  }
  FrameDamaged(chunk, stated);
  return true;
}

void RecordFramer::FrameDamaged(Chunk& chunk, int stated) {
  const size_t available = Ensure(kSearchLimit);
  const std::string_view view(buffer_.data() + begin_, available);
  const size_t terminator = view.find(kRecordEnd);
  const LeaderMatch own = MatchLeader(view, LeaderStrictness::kFrame);
  // Past its own directory, where no other leader stands (digits that would pass for one).
  const size_t from = own == LeaderMatch::kNo ? 1
                      : view.size() >= kLeaderLength
                          ? static_cast<size_t>(DecimalNumber(view.substr(12, 5)))
                          : view.size();
  // A leader before any record terminator: what stands before it is a record that lost its
  // terminator (its stated length right or not), or bytes that are no record at all.
  const size_t next =
      NextLeader(view, from, terminator == std::string_view::npos ? available : terminator);
  if (next != std::string_view::npos) {
    const size_t length = WithoutFiller(view.substr(0, next));
    if (own == LeaderMatch::kNo) {
      Emit(chunk, Chunk::Kind::kJunk, length, RecordFault::kNone);
    } else {
      Emit(chunk, Chunk::Kind::kSkipped, length, RecordFault::kNoTerminator);
    }
    return;
  }
  if (terminator != std::string_view::npos) {
    Emit(chunk, Chunk::Kind::kRecord, terminator + 1, RecordFault::kNone);
    return;
  }
  if (available < kSearchLimit) {
    FrameLast(chunk, view, own, stated);
    return;
  }
  skippingToTerminator_ = true;
  Emit(chunk, Chunk::Kind::kSkipped, available, RecordFault::kTooLong);
}

void RecordFramer::FrameLast(Chunk& chunk, std::string_view rest, LeaderMatch own, int stated) {
  if (own == LeaderMatch::kNo) {
    Emit(chunk, Chunk::Kind::kJunk, WithoutFiller(rest), RecordFault::kNone);
    return;
  }
  // A whole record but for its terminator (the stated length may or may not count it), maybe
  // followed by filler.
  const size_t length = WithoutFiller(rest);
  const bool whole = length > kLeaderLength && rest[length - 1] == kFieldEnd &&
                     (static_cast<int>(length) == stated || static_cast<int>(length) + 1 == stated);
  if (whole) {
    Emit(chunk, Chunk::Kind::kSkipped, length, RecordFault::kNoTerminator);
    return;
  }
  Emit(chunk, Chunk::Kind::kSkipped, rest.size(), RecordFault::kTruncated);
}

void RecordFramer::SkipTail(Chunk& chunk) {
  const std::string_view view(buffer_.data() + begin_, Ensure(kSearchLimit));
  const size_t terminator = view.find(kRecordEnd);
  const size_t next =
      NextLeader(view, 0, terminator == std::string_view::npos ? view.size() : terminator);
  if (next != std::string_view::npos) {
    skippingToTerminator_ = false;
    // A leader at once: the tail ended with the bytes before.
    if (next == 0) {
      Next(chunk);
      return;
    }
    Emit(chunk, Chunk::Kind::kGap, next, RecordFault::kNone);
    return;
  }
  if (terminator != std::string_view::npos) {
    skippingToTerminator_ = false;
    Emit(chunk, Chunk::Kind::kGap, terminator + 1, RecordFault::kNone);
    return;
  }
  // A leader may begin in the last bytes read, and is looked for again with the bytes after.
  const bool atEnd = view.size() < kSearchLimit;
  Emit(chunk, Chunk::Kind::kGap, atEnd ? view.size() : view.size() - kLeaderLength + 1,
       RecordFault::kNone);
}

size_t RecordFramer::NextLeader(std::string_view view, size_t from, size_t to) {
  // Only a leader whose directory's end is in view counts: digits in a record's data, or at the
  // end of what was read, may look like the start of one.
  for (size_t at = from; at < to && at + kLeaderLength <= view.size(); ++at) {
    if (!IsAsciiDigit(view[at])) continue;
    if (MatchLeader(view.substr(at), LeaderStrictness::kFrame) == LeaderMatch::kYes) return at;
  }
  return std::string_view::npos;
}

size_t RecordFramer::WithoutFiller(std::string_view bytes) {
  size_t length = bytes.size();
  while (length > 0 && IsFillerByte(bytes[length - 1])) --length;
  // Bytes that are all filler stay one chunk: the framer emits no empty one.
  return length == 0 ? bytes.size() : length;
}

}  // namespace udcsplit::marc
