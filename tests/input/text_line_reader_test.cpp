// Reading input lines: every kind of line end, Ctrl-Z, NUL bytes, the longest line, and lines
// that span the reads.
#include "input/text_line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using namespace std::string_view_literals;
using udcsplit::testing::StringSource;

// A readable dump: every byte outside the printable range as <hh>.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto u = static_cast<unsigned char>(byte);
    if (u >= 0x20 && u < 0x7F && u != '<') {
      out.push_back(byte);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "<%02x>", u);
      out += hex;
    }
  }
  return out;
}

struct Shape {
  size_t chunk;     // the most bytes one read of the source gives
  size_t capacity;  // the reader's buffer
};

// Every case is read with whole reads and a large buffer, and then with reads and buffers so
// small that every line and every line end spans several of them.
const Shape kShapes[] = {
    {1 << 20, TextLineReader::kDefaultCapacity},
    {1, TextLineReader::kDefaultCapacity},
    {3, TextLineReader::kDefaultCapacity},
    {1 << 20, 1},
    {1 << 20, 2},
    {3, 4},
    {1, 1},
};

// Reads `bytes` the way the line loop does: the end test, then a line, then the end test again.
// Each line is dumped as [text] followed by the end test taken right after it.
std::string ReadAll(std::string bytes, Shape shape) {
  TextLineReader reader(std::make_unique<StringSource>(std::move(bytes), shape.chunk),
                        shape.capacity);
  std::string dump = reader.AtEnd() ? "at end" : "not at end";
  Text line = "stale";
  int guard = 0;
  while (!reader.AtEnd() && ++guard < 100) {
    reader.ReadLine(line);
    dump += " | [" + Visible(line) + "] " + (reader.AtEnd() ? "end" : "more");
  }
  return dump;
}

struct ReaderCase {
  std::string_view bytes;
  std::string_view lines;
};

TEST(TextLineReader, SplitsLinesAndReportsTheEnd) {
  const ReaderCase cases[] = {
      {"a\r\nb\r\n", "not at end | [a] more | [b] end"},
      {"a\nb\n", "not at end | [a] more | [b] end"},
      {"a\rb\r", "not at end | [a] more | [b] end"},
      {"a\n\rb\n\r", "not at end | [a] more | [b] end"},
      // Every line feed right after a CR is skipped.
      {"a\r\n\nb\r\n\n\n", "not at end | [a] more | [b] end"},
      {"a\r\n\n\n\nb", "not at end | [a] more | [b] end"},
      // Only one CR after a bare LF belongs to the line end.
      {"a\n\r\rb", "not at end | [a] more | [] more | [b] end"},
      {"a\r\rb", "not at end | [a] more | [] more | [b] end"},
      {"a\n\nb", "not at end | [a] more | [] more | [b] end"},
      {"a\r\n\rb", "not at end | [a] more | [] more | [b] end"},
      // Line ends of every kind in one file.
      {"one\r\ntwo\nthree\rfour\n\rfive\r\n\nsix",
       "not at end | [one] more | [two] more | [three] more | [four] more | [five] more | [six] "
       "end"},
      // Empty lines.
      {"\r\n", "not at end | [] end"},
      {"\n", "not at end | [] end"},
      {"\r\n\r\n", "not at end | [] more | [] end"},
      {"\nabc", "not at end | [] more | [abc] end"},
      // A last line without a line end runs to the end of the file.
      {"a\r\nbc", "not at end | [a] more | [bc] end"},
      {"abc", "not at end | [abc] end"},
      {"", "at end"},
      // Ctrl-Z ends the line it stands in and the input.
      {"ab\x1A"
       "cd\r\nef\r\n",
       "not at end | [ab] end"},
      {"\x1A"
       "abc\r\n",
       "at end"},
      {"\x1A", "at end"},
      {"a\r\n\x1A"
       "b\r\n",
       "not at end | [a] end"},
      {"a\r\x1A\n", "not at end | [a] end"},
      {"a\n\x1A", "not at end | [a] end"},
      {"a\r\n\n\x1A", "not at end | [a] end"},
      // NUL and other bytes stay in the line.
      {"a\0b\r\n\0\r\n"sv, "not at end | [a<00>b] more | [<00>] end"},
      {"\t \xF3\xFF\r\n", "not at end | [<09> <f3><ff>] end"},
      // Lines longer than a word, with low bytes that end nothing before and after the end.
      {"0123456\t89abcdefghi\x01jk\x19lmnopq\r\nrstuvwxyz0123456\n0123456789abcdef\r\x02xyz",
       "not at end | [0123456<09>89abcdefghi<01>jk<19>lmnopq] more | [rstuvwxyz0123456] more | "
       "[0123456789abcdef] more | [<02>xyz] end"},
  };
  for (const ReaderCase& c : cases) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(::testing::Message() << "bytes [" << Visible(c.bytes) << "] chunk "
                                        << shape.chunk << " capacity " << shape.capacity);
      EXPECT_EQ(ReadAll(std::string(c.bytes), shape), c.lines);
    }
  }
}

TEST(TextLineReader, EndTestRepeatedBeforeAndAfterALineChangesNothing) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(::testing::Message() << "chunk " << shape.chunk << " capacity " << shape.capacity);
    TextLineReader reader(std::make_unique<StringSource>("ab\r\ncd\x1A", shape.chunk),
                          shape.capacity);
    Text line;
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.AtEnd());
    reader.ReadLine(line);
    EXPECT_EQ(line, "ab");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.AtEnd());
    reader.ReadLine(line);
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.AtEnd());
  }
}

// The line of `length` bytes, in a file where another line follows it.
std::string LongLineFile(size_t length) {
  std::string bytes(length, 'x');
  bytes.front() = 'A';
  bytes.back() = 'Z';
  return bytes + "\r\nnext\r\n";
}

TEST(TextLineReader, ReadsALineOfTheLongestTextLength) {
  const Shape shapes[] = {{1 << 20, TextLineReader::kDefaultCapacity},
                          {3, TextLineReader::kDefaultCapacity},
                          {1 << 20, 5},
                          {4096, 1000}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << "chunk " << shape.chunk << " capacity " << shape.capacity);
    TextLineReader reader(std::make_unique<StringSource>(LongLineFile(32767), shape.chunk),
                          shape.capacity);
    Text line;
    reader.ReadLine(line);
    std::string expected(32767, 'x');
    expected.front() = 'A';
    expected.back() = 'Z';
    EXPECT_TRUE(line == expected) << "length " << line.size();
    EXPECT_FALSE(reader.AtEnd());
    reader.ReadLine(line);
    EXPECT_EQ(line, "next");
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(TextLineReader, ALineOneByteLongerIsError15WhenItIsRead) {
  const Shape shapes[] = {{1 << 20, TextLineReader::kDefaultCapacity},
                          {3, TextLineReader::kDefaultCapacity},
                          {1 << 20, 5},
                          {4096, 1000}};
  const std::string files[] = {LongLineFile(32768), std::string(32768, '7'),
                               std::string(40000, '7') + "\r\n"};
  for (const std::string& file : files) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(::testing::Message() << "file of " << file.size() << " bytes, chunk "
                                        << shape.chunk << " capacity " << shape.capacity);
      TextLineReader reader(std::make_unique<StringSource>(file, shape.chunk), shape.capacity);
      Text line;
      ASSERT_FALSE(reader.AtEnd());
      int number = 0;
      try {
        reader.ReadLine(line);
      } catch (const RunError& error) {
        number = error.number();
      }
      EXPECT_EQ(number, 15);
    }
  }
}

// A source whose second read fails.
class FailingSource : public ByteSource {
 public:
  size_t Read(char* buffer, size_t capacity) override {
    if (reads_++ > 0) throw RunError(kErrorIo);
    buffer[0] = 'a';
    return capacity > 0 ? 1 : 0;
  }

 private:
  int reads_ = 0;
};

TEST(TextLineReader, AReadFailureReachesTheCaller) {
  TextLineReader reader(std::make_unique<FailingSource>(), 16);
  Text line;
  int number = 0;
  try {
    if (!reader.AtEnd()) reader.ReadLine(line);
  } catch (const RunError& error) {
    number = error.number();
  }
  EXPECT_EQ(number, 57);
}

TEST(TextLineReader, AnEndThatAShrunkFileGivesIsError57) {
  TextLineReader reader(StringSource::Cut("A1 621"), 16);
  Text line;
  int number = 0;
  try {
    while (!reader.AtEnd()) reader.ReadLine(line);
  } catch (const RunError& error) {
    number = error.number();
  }
  EXPECT_EQ(number, 57);
}

// The line loop takes the text reader by its own type, and every other source as a LineSource.
TEST(TextLineReader, TellsItselfFromOtherSources) {
  class OtherSource : public LineSource {
   public:
    bool AtEnd() override { return true; }
    void ReadLine(Text& line) override { line.clear(); }
    int64_t Position() const override { return 0; }
  };
  TextLineReader text(std::make_unique<StringSource>("A1 621.3\r\n"));
  OtherSource other;
  EXPECT_EQ(TextLineReader::Of(text), &text);
  EXPECT_EQ(TextLineReader::Of(other), nullptr);
}

}  // namespace
}  // namespace udcsplit
