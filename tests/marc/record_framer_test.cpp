// Filler between ISO 2709 records, read through the framer's bounded buffer: short runs are plain
// gaps, a long run says where it starts and how long it was, and endless NULs are read on a piece
// at a time without the buffer growing.
#include "marc/record_framer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/marc_run.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using marc::Chunk;
using Lines = std::vector<std::string>;

// The chunks as lines: "record at N", "gap of N", "filler starts at N", "filler ends, N bytes";
// the pieces in the middle of a run are counted, not listed.
struct Framed {
  Lines chunks;
  size_t middlePieces = 0;
  std::string joined;
};

Framed Frame(const std::string& input) {
  marc::RecordFramer framer(std::make_unique<testing::StringSource>(input, 5000));
  Framed framed;
  Chunk chunk;
  while (framer.Next(chunk)) {
    EXPECT_EQ(chunk.offset, framed.joined.size());
    framed.joined.append(chunk.bytes);
    const std::string at = std::to_string(chunk.offset);
    switch (chunk.filler) {
      case Chunk::Filler::kStarts:
        framed.chunks.push_back("filler starts at " + at);
        break;
      case Chunk::Filler::kGoesOn:
        ++framed.middlePieces;
        break;
      case Chunk::Filler::kEnds:
        framed.chunks.push_back("filler ends, " + std::to_string(chunk.fillerLength) + " bytes");
        break;
      case Chunk::Filler::kNone: {
        const std::string length = std::to_string(chunk.bytes.size());
        switch (chunk.kind) {
          case Chunk::Kind::kRecord:
            framed.chunks.push_back("record at " + at);
            break;
          case Chunk::Kind::kGap:
            framed.chunks.push_back("gap of " + length);
            break;
          case Chunk::Kind::kJunk:
            framed.chunks.push_back("junk of " + length + " at " + at);
            break;
          case Chunk::Kind::kSkipped:
            framed.chunks.push_back("skipped " + length + " at " + at + ": " +
                                    std::string(marc::FaultText(chunk.fault)));
        }
      }
    }
  }
  return framed;
}

TEST(RecordFramer, FillerBetweenRecords) {
  const std::string record = testing::IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const std::string r = std::to_string(record.size());
  const size_t piece = marc::kFillerPiece;
  struct Case {
    const char* name;
    std::string input;
    Lines chunks;
    size_t middlePieces;
  };
  const std::string nuls(300000, '\0');
  const Case cases[] = {
      {"a line end",
       record + "\r\n" + record,
       {"record at 0", "gap of 2", "record at " + std::to_string(record.size() + 2)},
       0},
      {"a run of exactly one piece",
       record + std::string(piece, '\0') + record,
       {"record at 0", "gap of " + std::to_string(piece),
        "record at " + std::to_string(record.size() + piece)},
       0},
      {"one byte more",
       record + std::string(piece + 1, ' ') + record,
       {"record at 0", "filler starts at " + r,
        "filler ends, " + std::to_string(piece + 1) + " bytes",
        "record at " + std::to_string(record.size() + piece + 1)},
       0},
      {"300,000 NULs",
       record + nuls + record,
       {"record at 0", "filler starts at " + r, "filler ends, 300000 bytes",
        "record at " + std::to_string(record.size() + nuls.size())},
       300000 / piece - 1},
      {"NULs, blanks and line ends to the end of the file",
       record + nuls + std::string(piece, '\n') + std::string(100, ' '),
       {"record at 0", "filler starts at " + r,
        "filler ends, " + std::to_string(nuls.size() + piece + 100) + " bytes"},
       (nuls.size() + piece + 100) / piece - 1},
  };
  for (const Case& c : cases) {
    const Framed framed = Frame(c.input);
    EXPECT_EQ(framed.chunks, c.chunks) << c.name;
    EXPECT_EQ(framed.middlePieces, c.middlePieces) << c.name;
    EXPECT_TRUE(framed.joined == c.input) << c.name;
  }
}

// After a record that lost its terminator, and wherever bytes are no record, the framer finds the
// next leader: past filler, past junk, and past the tail of a record too long to read.
TEST(RecordFramer, FindsTheNextLeaderPastFillerAndJunk) {
  const std::string a = testing::IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  const std::string b = testing::IsoRecord({{"001", "r2"}, {"080", "  $a52"}});
  const std::string cut = a.substr(0, a.size() - 1);  // without its record terminator
  const std::string n = std::to_string(cut.size());
  const std::string junk = "This line is no record, and neither are the digits 0123456789.\n";
  const std::string tooLong = a.substr(0, 24) + std::string(100100, 'x');
  const std::string noTerminator = "hianyzik a rekord zarojele";
  struct Case {
    const char* name;
    std::string input;
    Lines chunks;
  };
  const auto at = [](size_t offset) { return std::to_string(offset); };
  const Case cases[] = {
      {"no terminator, then a line end",
       cut + "\n" + b,
       {"skipped " + n + " at 0: " + noTerminator, "gap of 1", "record at " + at(cut.size() + 1)}},
      {"no terminator, then CR LF",
       cut + "\r\n" + b,
       {"skipped " + n + " at 0: " + noTerminator, "gap of 2", "record at " + at(cut.size() + 2)}},
      {"no terminator, then NULs and a blank",
       cut + std::string("\0\0\0 ", 4) + b,
       {"skipped " + n + " at 0: " + noTerminator, "gap of 4", "record at " + at(cut.size() + 4)}},
      {"no terminator, then filler to the end of the file",
       a + cut + "\r\n",
       {"record at 0", "skipped " + n + " at " + at(a.size()) + ": " + noTerminator, "gap of 2"}},
      {"junk between two records",
       a + junk + b,
       {"record at 0", "junk of " + at(junk.size() - 1) + " at " + at(a.size()), "gap of 1",
        "record at " + at(a.size() + junk.size())}},
      {"junk at the end of the file",
       a + junk,
       {"record at 0", "junk of " + at(junk.size() - 1) + " at " + at(a.size()), "gap of 1"}},
      {"a record too long to read, then a record without a terminator before it",
       tooLong + b,
       {"skipped 100000 at 0: 99999 bajtnal hosszabb rekord", "gap of 124",
        "record at " + at(tooLong.size())}},
  };
  for (const Case& c : cases) {
    const Framed framed = Frame(c.input);
    EXPECT_EQ(framed.chunks, c.chunks) << c.name;
    EXPECT_TRUE(framed.joined == c.input) << c.name;
  }
}

// NULs for ever, as /dev/zero gives them; it notes the largest read it was asked for, which the
// framer's buffer bounds.
class Zeros : public ByteSource {
 public:
  explicit Zeros(std::string head, size_t* largestRead)
      : head_(std::move(head)), largest_(largestRead) {}
  size_t Read(char* buffer, size_t capacity) override {
    *largest_ = std::max(*largest_, capacity);
    const size_t n = std::min(capacity, head_.size());
    std::memcpy(buffer, head_.data(), n);
    head_.erase(0, n);
    std::memset(buffer + n, 0, capacity - n);
    return capacity;
  }

 private:
  std::string head_;
  size_t* largest_;
};

TEST(RecordFramer, EndlessNulsAreReadAPieceAtATimeInBoundedMemory) {
  const std::string record = testing::IsoRecord({{"001", "r1"}, {"080", "  $a51"}});
  size_t largestRead = 0;
  marc::RecordFramer framer(std::make_unique<Zeros>(record, &largestRead));
  Chunk chunk;
  ASSERT_TRUE(framer.Next(chunk));
  EXPECT_EQ(chunk.kind, Chunk::Kind::kRecord);
  ASSERT_TRUE(framer.Next(chunk));
  EXPECT_EQ(chunk.filler, Chunk::Filler::kStarts);
  // 64 MiB of NULs, more than the buffer could ever hold.
  for (int k = 0; k < 1024; ++k) {
    ASSERT_TRUE(framer.Next(chunk));
    ASSERT_EQ(chunk.filler, Chunk::Filler::kGoesOn);
    ASSERT_EQ(chunk.bytes.size(), marc::kFillerPiece);
  }
  EXPECT_EQ(chunk.fillerLength, 1025 * marc::kFillerPiece);
  EXPECT_LE(largestRead, size_t{1} << 20);
}

}  // namespace
}  // namespace udcsplit
