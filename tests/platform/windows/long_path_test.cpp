// File names at any length: from kLongPathLength characters on, the name handed to CreateFileW
// is the full path with the \\?\ prefix, '/' and "." and ".." resolved; a shorter one goes as
// given. And a file past 300 characters is written and read back through the file system.
#include "platform/windows/long_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/windows/wide_text.h"

namespace udcsplit {
namespace {

TEST(LongPath, TheFullPathTakesThePrefixOfItsKind) {
  const struct {
    const wchar_t* full;
    const wchar_t* prefixed;
  } kCases[] = {
      {L"C:\\a\\b.txt", L"\\\\?\\C:\\a\\b.txt"},
      {L"d:\\b.txt", L"\\\\?\\d:\\b.txt"},
      {L"\\\\server\\share\\b.txt", L"\\\\?\\UNC\\server\\share\\b.txt"},
      {L"\\\\?\\C:\\b.txt", L"\\\\?\\C:\\b.txt"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      {L"a\\b.txt", L"a\\b.txt"},
      {L"C:b.txt", L"C:b.txt"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExtendedLengthPath(c.full), c.prefixed) << Utf8FromWide(c.full);
  }
}

TEST(LongPath, OnlyALongNameIsPrefixed) {
  const std::string folder(200, 'f');
  const std::string shortName = "C:\\" + std::string(kLongPathLength - 4, 'a');
  const std::string longName = shortName + "b";
  EXPECT_EQ(SystemPath("OK.TXT"), L"OK.TXT");
  EXPECT_EQ(SystemPath("C:/x/../OK.TXT"), L"C:/x/../OK.TXT");
  EXPECT_EQ(SystemPath(shortName), WideFromUtf8(shortName));
  EXPECT_EQ(SystemPath(longName), L"\\\\?\\" + WideFromUtf8(longName));
  // Slashes, "." and ".." in a long name: a prefixed path would take them literally.
  EXPECT_EQ(SystemPath("C:/" + folder + "/./x/../" + folder + "/OK.TXT"),
            WideFromUtf8("\\\\?\\C:\\" + folder + "\\" + folder + "\\OK.TXT"));
  // A long relative name becomes a full path in the current folder.
  wchar_t current[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  std::wstring expected = L"\\\\?\\" + std::wstring(current);
  if (expected.back() != L'\\') expected += L'\\';
  EXPECT_EQ(SystemPath(folder + "\\" + folder), expected + WideFromUtf8(folder + "\\" + folder));
  // "\xC5\x91" is two bytes in UTF-8 and one character in UTF-16: the length is the wide one's.
  std::string accented = "C:\\";
  while (accented.size() < kLongPathLength + 20) accented += "\xC5\x91";
  EXPECT_EQ(SystemPath(accented), WideFromUtf8(accented));
}

// A file 300 characters deep, in folders made through the prefix, written and read back by its
// plain name.
TEST(LongPath, AFileOfAPathPast300CharactersIsWrittenAndRead) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder =
      std::wstring(temp) + L"udcsplit-long-" + std::to_wstring(GetCurrentProcessId());
  std::vector<std::wstring> made;
  for (;;) {
    ASSERT_TRUE(CreateDirectoryW(ExtendedLengthPath(folder).c_str(), nullptr));
    made.push_back(folder);
    if (folder.size() >= 290) break;
    folder += L"\\" + std::wstring(40, L'd');
  }
  const std::string name = Utf8FromWide(folder) + "\\OK.TXT";
  ASSERT_GT(name.size(), 300u);
  SystemFileSystem files;
  OpenedOutput output = files.OpenForAppend(name);
  output.sink->Write("A1 %621.3\r\n");
  output.sink->Close();
  OpenedInput input = files.OpenForReading(name);
  char bytes[64];
  const size_t n = input.source->Read(bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, n), "A1 %621.3\r\n");
  input.source.reset();
  files.Remove(name);
  for (auto at = made.rbegin(); at != made.rend(); ++at) {
    EXPECT_TRUE(RemoveDirectoryW(ExtendedLengthPath(*at).c_str()));
  }
}

}  // namespace
}  // namespace udcsplit
