// Piped answers on Windows: lines of UTF-8 are kept as they are, other lines are taken in the
// console's input code page (the OEM code page without a console) and held as UTF-8.
#include "platform/piped_line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/console_output.h"
#include "support/hex.h"

namespace udcsplit {
namespace {

using udcsplit::testing::Hex;

std::string Utf8Of(const std::string& bytes, UINT codePage) {
  wchar_t wide[64];
  const int length =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 64);
  char narrow[256];
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, length, narrow, sizeof narrow, nullptr, nullptr);
  return std::string(narrow, static_cast<size_t>(size));
}

TEST(WindowsPipedLines, TakesUtf8AsItIsAndOtherBytesInTheConsolesCodePage) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  const std::string lines = "%\r\nf\xc5\x91.txt\r\nf\x8b.txt\n\n";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(write, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr));
  CloseHandle(write);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(read), _O_RDONLY);
  ASSERT_GE(fd, 0);
  ConsoleOutput output(-1);
  PipedLineReader reader(fd, output);
  const UINT console = GetConsoleCP();
  const std::string expected[] = {"%", "f\xc5\x91.txt",
                                  Utf8Of("f\x8b.txt", console != 0 ? console : GetOEMCP()), "", ""};
  for (const std::string& want : expected) {
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), ReadOutcome::kEnter);
    EXPECT_EQ(Hex(line), Hex(want));
  }
  _close(fd);
}

}  // namespace
}  // namespace udcsplit
