// Tests of the buffered writer in front of the output files: order of the bytes, failures that
// are reported and reported again, and the close.
#include "output/output_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "output/number_format.h"
#include "platform/byte_streams.h"
#include "support/memory_files.h"
#include "support/run_errors.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ErrorOf;
using udcsplit::testing::FailingSink;
using udcsplit::testing::MemorySink;

// What a sink went through; it outlives the sink.
struct SinkRecord {
  std::string bytes;
  int closes = 0;
  int writesAfterClose = 0;
};

class RecordingSink : public ByteSink {
 public:
  explicit RecordingSink(SinkRecord* record) : record_(record) {}
  void Write(std::string_view bytes) override {
    if (record_->closes > 0) ++record_->writesAfterClose;
    record_->bytes.append(bytes);
  }
  void Close() override { ++record_->closes; }

 private:
  SinkRecord* record_;
};

TEST(OutputStream, HandsOverEveryByteInOrder) {
  std::string bytes;
  OutputStream out(std::make_unique<MemorySink>(&bytes), 4);
  out.Append("ab");
  out.Append("cdefghij");
  out.Append('k');
  out.Append("");
  out.EndLine();
  out.Append("lmn");
  out.Flush();
  EXPECT_EQ(bytes, "abcdefghijk\r\nlmn");
  out.Append('o');
  out.Close();
  EXPECT_EQ(bytes, "abcdefghijk\r\nlmno");
}

TEST(OutputStream, KeepsTheOrderAcrossBufferBoundariesForAnyCapacity) {
  for (size_t capacity : {1, 2, 3, 4, 5, 7, 8, 16, 64}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    std::mt19937 random(7919u + static_cast<unsigned>(capacity));
    std::uniform_int_distribution<int> operation(0, 5);
    std::uniform_int_distribution<size_t> length(0, 20);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    std::string expected;
    OutputStream out(std::make_unique<MemorySink>(&bytes), capacity);
    for (int i = 0; i < 2000; ++i) {
      switch (operation(random)) {
        case 0:
        case 1: {
          std::string piece(length(random), '\0');
          for (char& c : piece) c = static_cast<char>(byte(random));
          out.Append(piece);
          expected += piece;
          break;
        }
        case 2:
        case 3: {
          const char c = static_cast<char>(byte(random));
          out.Append(c);
          expected += c;
          break;
        }
        case 4:
          out.EndLine();
          expected += "\r\n";
          break;
        case 5:
          out.Flush();
          ASSERT_EQ(bytes, expected) << "after operation " << i;
          break;
      }
      // Whatever has reached the sink is the start of what was appended.
      ASSERT_LE(bytes.size(), expected.size());
      ASSERT_EQ(bytes, expected.substr(0, bytes.size())) << "after operation " << i;
    }
    out.Close();
    EXPECT_EQ(bytes, expected);
  }
}

// A full buffer goes to the sink up to its last line end, so the file never ends in half a line;
// only a line longer than the whole buffer goes in pieces. Position counts from the bytes the file
// held before, buffered bytes included.
TEST(OutputStream, AFullBufferHandsOverWholeLinesOnly) {
  std::string bytes;
  OutputStream out(std::make_unique<MemorySink>(&bytes), 16, 1000);
  std::string expected;
  std::mt19937 random(31);
  std::uniform_int_distribution<size_t> length(0, 13);
  for (int i = 0; i < 500; ++i) {
    const std::string line(length(random), static_cast<char>('a' + i % 26));
    out.AppendLine(line);
    expected += line + "\r\n";
    ASSERT_TRUE(bytes.empty() || bytes.back() == '\n') << "after line " << i;
    ASSERT_EQ(bytes, expected.substr(0, bytes.size()));
    ASSERT_EQ(out.Position(), 1000 + expected.size());
    ASSERT_EQ(out.HandedOver(), 1000 + bytes.size());
  }
  out.AppendLine(std::string(40, 'L'));
  expected += std::string(40, 'L') + "\r\n";
  out.Close();
  EXPECT_EQ(bytes, expected);
}

// A number line is formatted in place when the buffer has room for the longest form, and
// through the ordinary appends near the buffer's end: the bytes are the same either way.
TEST(OutputStream, WritesNumberLinesInPlaceAndAcrossBufferEnds) {
  for (size_t capacity : {1, 7, 30, 64, 4096}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    std::string bytes;
    std::string expected;
    OutputStream out(std::make_unique<MemorySink>(&bytes), capacity);
    for (int64_t value : {int64_t{0}, int64_t{-1}, int64_t{12}, int64_t{1234567},
                          std::numeric_limits<int64_t>::min(), int64_t{9}}) {
      out.AppendNumberLine("Sor szama: ", value);
      expected += "Sor szama: " + FormatNumber(value) + "\r\n";
    }
    out.Close();
    EXPECT_EQ(bytes, expected);
  }
}

TEST(OutputStream, ReportsAFailedFlushAgainOnTheNextFlushAndClose) {
  std::string bytes;
  OutputStream out(std::make_unique<FailingSink>(&bytes, 5, kErrorDiskFull), 64);
  out.Append("0123456789");
  EXPECT_EQ(ErrorOf([&] { out.Flush(); }), kErrorDiskFull);
  EXPECT_EQ(bytes, "01234");
  EXPECT_EQ(ErrorOf([&] { out.Flush(); }), kErrorDiskFull);
  EXPECT_EQ(ErrorOf([&] { out.Close(); }), kErrorDiskFull);
  EXPECT_EQ(bytes, "01234");
}

TEST(OutputStream, ReportsAFailureOfTheHandOverThatAFullBufferMakes) {
  std::string bytes;
  OutputStream out(std::make_unique<FailingSink>(&bytes, 2, kErrorIo), 4);
  EXPECT_EQ(ErrorOf([&] {
              out.Append("0123456789");
              out.Append("abcdefghij");
            }),
            kErrorIo);
  EXPECT_EQ(bytes, "01");
  EXPECT_EQ(ErrorOf([&] { out.Flush(); }), kErrorIo);
  EXPECT_EQ(ErrorOf([&] { out.Close(); }), kErrorIo);
}

TEST(OutputStream, ReportsAFailureThatOnlyTheCloseMeets) {
  {
    std::string bytes;
    OutputStream out(std::make_unique<FailingSink>(&bytes, 0, kErrorWriteProtected, true), 64);
    out.Append("abc");
    EXPECT_EQ(ErrorOf([&] { out.Flush(); }), 0);
    EXPECT_EQ(bytes, "abc");
    EXPECT_EQ(ErrorOf([&] { out.Close(); }), kErrorWriteProtected);
  }
  {
    // The buffered bytes still reach the sink before the failing close.
    std::string bytes;
    OutputStream out(std::make_unique<FailingSink>(&bytes, 0, kErrorWriteProtected, true), 64);
    out.Append("abc");
    out.EndLine();
    EXPECT_EQ(ErrorOf([&] { out.Close(); }), kErrorWriteProtected);
    EXPECT_EQ(bytes, "abc\r\n");
  }
}

TEST(OutputStream, WritesNothingAfterItIsClosed) {
  SinkRecord record;
  {
    OutputStream out(std::make_unique<RecordingSink>(&record), 8);
    out.Append("abc");
    EXPECT_FALSE(out.closed());
    out.Close();
    EXPECT_TRUE(out.closed());
    EXPECT_EQ(record.bytes, "abc");
    EXPECT_EQ(record.closes, 1);
    EXPECT_EQ(ErrorOf([&] { out.Close(); }), 0);
    // Bytes appended to a closed stream may be refused with an error, but never stored.
    out.Append("late");
    ErrorOf([&] { out.Flush(); });
    ErrorOf([&] { out.Close(); });
    out.CloseQuietly();
  }
  EXPECT_EQ(record.bytes, "abc");
  EXPECT_EQ(record.closes, 1);
  EXPECT_EQ(record.writesAfterClose, 0);
}

TEST(OutputStream, ClosesQuietlyWithAndWithoutAFailure) {
  {
    std::string bytes;
    OutputStream out(std::make_unique<MemorySink>(&bytes), 64);
    out.Append("abc");
    out.CloseQuietly();
    EXPECT_EQ(bytes, "abc");
    EXPECT_TRUE(out.closed());
  }
  {
    std::string bytes;
    OutputStream out(std::make_unique<FailingSink>(&bytes, 1, kErrorDiskFull), 64);
    out.Append("abc");
    EXPECT_NO_THROW(out.CloseQuietly());
    EXPECT_EQ(bytes, "a");
  }
  {
    std::string bytes;
    OutputStream out(std::make_unique<FailingSink>(&bytes, 0, kErrorDiskFull, true), 64);
    out.Append("abc");
    EXPECT_NO_THROW(out.CloseQuietly());
    EXPECT_EQ(bytes, "abc");
  }
}

// Blocks made elsewhere keep their place among the lines around them; they go to the sink
// without passing through the buffer, together and as whole lines, their tail kept for the next
// write, unless a part line is kept back.
TEST(OutputStream, AppendsBlocksInOrderAndLargeOnesAsWholeLines) {
  SinkRecord record;
  std::vector<size_t> writes;
  class SizesSink : public RecordingSink {
   public:
    SizesSink(SinkRecord* record, std::vector<size_t>* writes)
        : RecordingSink(record), writes_(writes) {}
    void Write(std::string_view bytes) override {
      writes_->push_back(bytes.size());
      RecordingSink::Write(bytes);
    }

   private:
    std::vector<size_t>* writes_;
  };
  OutputStream out(std::make_unique<SizesSink>(&record, &writes), 16);
  out.AppendLine(std::string_view("a"));
  out.AppendBlock("b\r\n");
  const std::string large = "0123456789\r\n0123456789\r\nhalf";
  out.AppendBlock(large);
  EXPECT_EQ(writes, (std::vector<size_t>{3, 3, large.size() - 4}));
  out.AppendBlock(" a line\r\n");  // after a kept part line: through the buffer
  EXPECT_EQ(writes.size(), 3u);
  const std::vector<std::string_view> blocks = {"x\r\ny", "", "z\r\n", "part"};
  out.AppendBlocks(blocks);  // what is buffered first, then the blocks in one write
  EXPECT_EQ(writes, (std::vector<size_t>{3, 3, large.size() - 4, 13, 7}));
  out.Close();
  EXPECT_EQ(record.bytes, "a\r\nb\r\n" + large + " a line\r\nx\r\nyz\r\npart");
}

TEST(OutputStream, ReportsAFailedBlockAgain) {
  std::string bytes;
  OutputStream out(std::make_unique<FailingSink>(&bytes, 3, kErrorDiskFull), 8);
  EXPECT_EQ(ErrorOf([&] { out.AppendBlock("0123456789\r\n"); }), kErrorDiskFull);
  EXPECT_EQ(ErrorOf([&] { out.Flush(); }), kErrorDiskFull);
  EXPECT_EQ(bytes, "012");
}

}  // namespace
}  // namespace udcsplit
