// Cuts an ISO 2709 byte stream into records, in file order, without ever stopping at a damaged
// one: every byte of the input comes out in exactly one chunk, so that a copy of the chunks is
// a copy of the file.
//
// A record is taken by its leader's length when the record terminator stands there. When it does
// not, the framer looks for the next leader (MatchLeader at kFrame) before the next record
// terminator: a record that has one ends where it begins, without its terminator, and is
// skipped; bytes that no leader begins and that end at a leader are junk, which costs no
// record. With no leader before it, a record goes up to the next record terminator (a wrong
// length whose terminator is found is read all the same). A file that ends inside a record, and
// 99,999 bytes without a terminator or a leader, are skipped, each with its fault; the tail of
// the second goes up to the next terminator or leader. Filler after a record without its
// terminator, or after junk, is a gap of its own.
//
// Filler between records (NULs, blanks, line ends, as some exports pad with) is read through the
// same bounded buffer however long it runs: a run longer than kFillerPiece comes in pieces that
// say where it starts and, at its last piece, how long it was, so that a file of endless NULs
// (/dev/zero) is read on in bounded memory, a piece at a time, until the run is stopped.
#ifndef UDCSPLIT_MARC_RECORD_FRAMER_H_
#define UDCSPLIT_MARC_RECORD_FRAMER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "marc/leader.h"
#include "marc/record_fault.h"
#include "platform/byte_streams.h"

namespace udcsplit::marc {

// The longest run of filler that comes as one plain gap; a longer one comes in pieces this long.
inline constexpr size_t kFillerPiece = size_t{64} << 10;

struct Chunk {
  enum class Kind : uint8_t {
    kRecord,   // a record to read (its layout not yet checked)
    kSkipped,  // a damaged record, with its fault
    kGap,      // bytes between records (line ends), or the tail of a skipped record
    kJunk,     // bytes between records that are neither filler nor a record: no leader begins them
  };
  // Where a gap stands in a run of filler longer than kFillerPiece; no record is lost in one.
  enum class Filler : uint8_t {
    kNone,    // not in a long run
    kStarts,  // the first piece: the run starts at `offset`
    kGoesOn,  // a piece in the middle
    kEnds,    // the last piece: the run was `fillerLength` bytes long
  };
  Kind kind = Kind::kGap;
  std::string_view bytes;  // valid until the next call of Next()
  uint64_t offset = 0;     // of its first byte in the file
  RecordFault fault = RecordFault::kNone;
  Filler filler = Filler::kNone;
  uint64_t fillerLength = 0;  // of the run up to the end of this piece
};

class RecordFramer {
 public:
  explicit RecordFramer(std::unique_ptr<ByteSource> source);

  // The next chunk; false at the end of the input. Throws RunError on a read failure.
  bool Next(Chunk& chunk);

 private:
  // Makes `count` bytes from begin_ available, or as many as the file has left.
  size_t Ensure(size_t count);
  void Emit(Chunk& chunk, Chunk::Kind kind, size_t length, RecordFault fault);
  void EmitFiller(Chunk& chunk);
  // The chunk at begin_ when no record terminator stands at its stated length.
  void FrameDamaged(Chunk& chunk, int stated);
  // The same at the end of the input, whose `rest` holds no terminator and no other leader.
  void FrameLast(Chunk& chunk, std::string_view rest, LeaderMatch own, int stated);
  // The rest of a record skipped as too long, up to its terminator or the next leader.
  void SkipTail(Chunk& chunk);
  // The first offset in [from, to) of `view` at which a leader stands, its directory's end in
  // view, or npos.
  static size_t NextLeader(std::string_view view, size_t from, size_t to);
  // The length of `bytes` without the filler at its end.
  static size_t WithoutFiller(std::string_view bytes);

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  uint64_t bufferOffset_ = 0;  // the file offset of buffer_[0]
  bool eof_ = false;
  bool skippingToTerminator_ = false;
  uint64_t fillerSoFar_ = 0;  // of the long run of filler being read, 0 outside one
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_RECORD_FRAMER_H_
