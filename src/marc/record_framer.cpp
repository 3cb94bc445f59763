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

bool RecordFramer::LooksLikeLeaderAt(size_t at, size_t available) const {
  if (at == available) return true;  // the end of the file
  if (available - at < kLeaderLength) return false;
  // The next record may be long enough that its directory's end lies past what was read.
  return MatchLeader(std::string_view(buffer_.data() + begin_ + at, available - at),
                     LeaderStrictness::kFrame) != LeaderMatch::kNo;
}

bool RecordFramer::Next(Chunk& chunk) {
  if (Ensure(1) == 0) return false;
  const char* data = buffer_.data() + begin_;
  if (skippingToTerminator_) {
    const size_t available = end_ - begin_;
    const void* terminator = std::memchr(data, kRecordEnd, available);
    skippingToTerminator_ = terminator == nullptr;
    const size_t length =
        terminator == nullptr
            ? available
            : static_cast<size_t>(static_cast<const char*>(terminator) - data) + 1;
    Emit(chunk, Chunk::Kind::kGap, length, RecordFault::kNone);
    return true;
  }
  if (fillerSoFar_ > 0 || IsFillerByte(*data)) {
    EmitFiller(chunk);
    return true;
  }
  const int stated = LeaderLength(std::string_view(data, Ensure(kLeaderLength)));
  data = buffer_.data() + begin_;
  if (stated > static_cast<int>(kLeaderLength) &&
      Ensure(static_cast<size_t>(stated)) == static_cast<size_t>(stated)) {
    data = buffer_.data() + begin_;
    if (data[stated - 1] == kRecordEnd) {
      Emit(chunk, Chunk::Kind::kRecord, static_cast<size_t>(stated), RecordFault::kNone);
      return true;
    }
  }
  const size_t available = Ensure(kSearchLimit);
  data = buffer_.data() + begin_;
  const void* found = std::memchr(data, kRecordEnd, available);
  const size_t terminatorEnd =
      found == nullptr ? 0 : static_cast<size_t>(static_cast<const char*>(found) - data) + 1;
  // The record ends on a field terminator where the next leader begins, with no record
  // terminator before: it lost its terminator (the stated length may or may not count it), and
  // the next record is whole.
  if (stated > static_cast<int>(kLeaderLength)) {
    for (const size_t end : {static_cast<size_t>(stated) - 1, static_cast<size_t>(stated)}) {
      if (end <= available && (found == nullptr || terminatorEnd > end) &&
          data[end - 1] == kFieldEnd && LooksLikeLeaderAt(end, available)) {
        Emit(chunk, Chunk::Kind::kSkipped, end, RecordFault::kNoTerminator);
        return true;
      }
    }
  }
  if (found != nullptr) {
    Emit(chunk, Chunk::Kind::kRecord, terminatorEnd, RecordFault::kNone);
    return true;
  }
  if (available < kSearchLimit) {
    Emit(chunk, Chunk::Kind::kSkipped, available, RecordFault::kTruncated);
    return true;
  }
  skippingToTerminator_ = true;
  Emit(chunk, Chunk::Kind::kSkipped, available, RecordFault::kTooLong);
  return true;
}

}  // namespace udcsplit::marc
