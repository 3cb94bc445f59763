// The real file system: appending, identities, and the error number of each way an open or a
// write fails.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/run_error.h"
#include "output/output_stream.h"
#include "support/binary_runner.h"
#include "support/unprivileged.h"

namespace udcsplit {
namespace {

using udcsplit::testing::FileExists;
using udcsplit::testing::ReadFile;
using udcsplit::testing::TempDir;
using udcsplit::testing::WriteFile;

// What reading the whole file gives: its bytes, or "error N" for the first failure, whether
// the open or a read fails.
std::string ReadThrough(FileSystem& files, const std::string& name) {
  try {
    OpenedInput input = files.OpenForReading(name);
    std::string bytes;
    char buffer[7];
    while (const size_t n = input.source->Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    return bytes;
  } catch (const RunError& error) {
    return "error " + std::to_string(error.number());
  }
}

// Appends `bytes` and closes: "ok", or "error N" for the first failure.
std::string AppendThrough(FileSystem& files, const std::string& name, const std::string& bytes) {
  try {
    OpenedOutput output = files.OpenForAppend(name);
    output.sink->Write(bytes);
    output.sink->Close();
    return "ok";
  } catch (const RunError& error) {
    return "error " + std::to_string(error.number());
  }
}

TEST(SystemFileSystem, AppendKeepsTheContentAndCreatesMissingFiles) {
  TempDir dir;
  SystemFileSystem files;
  WriteFile(dir.File("OLD.TXT"), "first\r\n");

  EXPECT_EQ(AppendThrough(files, dir.File("OLD.TXT"), "second\r\n"), "ok");
  EXPECT_EQ(AppendThrough(files, dir.File("OLD.TXT"), "third\r\n"), "ok");
  EXPECT_EQ(ReadFile(dir.File("OLD.TXT")), "first\r\nsecond\r\nthird\r\n");

  EXPECT_EQ(AppendThrough(files, dir.File("NEW.TXT"), "made\r\n"), "ok");
  EXPECT_EQ(ReadFile(dir.File("NEW.TXT")), "made\r\n");

  // Opening alone creates the file empty.
  { OpenedOutput output = files.OpenForAppend(dir.File("EMPTY.TXT")); }
  EXPECT_TRUE(FileExists(dir.File("EMPTY.TXT")));
  EXPECT_EQ(ReadFile(dir.File("EMPTY.TXT")), "");
}

// Bytes the file takes on the disk.
off_t DiskBytes(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
  return static_cast<off_t>(info.st_blocks) * 512;
}

// Room is reserved on the disk ahead of the writes; a closed file keeps only what its bytes
// need, whether it was closed or just dropped, and whatever the writes' sizes.
TEST(SystemFileSystem, TheRoomReservedAheadIsGivenBackWhenTheFileCloses) {
  TempDir dir;
  SystemFileSystem files;
  constexpr off_t kSlack = off_t{1} << 20;  // far less than the room reserved at a time

  EXPECT_EQ(AppendThrough(files, dir.File("SMALL.TXT"), "A1 %621.3\r\n"), "ok");
  EXPECT_EQ(ReadFile(dir.File("SMALL.TXT")), "A1 %621.3\r\n");
  EXPECT_LT(DiskBytes(dir.File("SMALL.TXT")), kSlack);

  const std::string piece(size_t{300} * 1024, 'x');
  constexpr int kPieces = 30;  // past two reserving steps
  {
    OpenedOutput output = files.OpenForAppend(dir.File("LARGE.TXT"));
    for (int i = 0; i < kPieces; ++i) output.sink->Write(piece);
  }
  const off_t size = static_cast<off_t>(piece.size()) * kPieces;
  EXPECT_EQ(ReadFile(dir.File("LARGE.TXT")).size(), static_cast<size_t>(size));
  EXPECT_LT(DiskBytes(dir.File("LARGE.TXT")), size + kSlack);
}

TEST(SystemFileSystem, ReadsAFileFromItsBeginning) {
  TempDir dir;
  SystemFileSystem files;
  std::string bytes = "A1 621.3\r\n";
  bytes.push_back('\0');
  bytes += "\x1A\xFF";
  WriteFile(dir.File("INPUT.TXT"), bytes);
  EXPECT_EQ(ReadThrough(files, dir.File("INPUT.TXT")), bytes);
  EXPECT_EQ(ReadThrough(files, dir.File("INPUT.TXT")), bytes);
}

TEST(SystemFileSystem, FailuresCarryTheProgramsErrorNumbers) {
  TempDir dir;
  SystemFileSystem files;
  WriteFile(dir.File("PLAIN.TXT"), "x");
  ASSERT_EQ(mkdir(dir.File("FOLDER").c_str(), 0755), 0);
  const std::string nulName = dir.File("BAD") + std::string(1, '\0') + "NAME.TXT";

  struct Case {
    std::string what;
    std::string result;
    std::string expected;
  };
  const Case cases[] = {
      {"read a missing file", ReadThrough(files, dir.File("MISSING.TXT")), "error 53"},
      {"read in a missing folder", ReadThrough(files, dir.File("NOFOLDER/X.TXT")), "error 76"},
      {"read through a file", ReadThrough(files, dir.File("PLAIN.TXT/X.TXT")), "error 76"},
      {"read a folder", ReadThrough(files, dir.File("FOLDER")), "error 75"},
      {"read a NUL name", ReadThrough(files, nulName), "error 64"},
      {"append in a missing folder", AppendThrough(files, dir.File("NOFOLDER/X.TXT"), "x"),
       "error 76"},
      {"append through a file", AppendThrough(files, dir.File("PLAIN.TXT/X.TXT"), "x"), "error 76"},
      {"append to a folder", AppendThrough(files, dir.File("FOLDER"), "x"), "error 75"},
      {"append to a NUL name", AppendThrough(files, nulName, "x"), "error 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
  // Nothing was made by the failed opens.
  EXPECT_FALSE(FileExists(dir.File("NOFOLDER")));
  EXPECT_FALSE(FileExists(dir.File("BAD")));
  EXPECT_EQ(ReadFile(dir.File("PLAIN.TXT")), "x");
}

TEST(SystemFileSystem, AReadOnlyOutputIsAccessDenied) {
  // Permissions do not stop root from writing.
  udcsplit::testing::RunUnprivileged([] {
    TempDir dir;
    SystemFileSystem files;
    WriteFile(dir.File("LOCKED.TXT"), "kept");
    ASSERT_EQ(chmod(dir.File("LOCKED.TXT").c_str(), 0444), 0);
    EXPECT_EQ(AppendThrough(files, dir.File("LOCKED.TXT"), "x"), "error 75");
    EXPECT_EQ(ReadFile(dir.File("LOCKED.TXT")), "kept");
  });
}

TEST(SystemFileSystem, AFullDiskIsError61) {
  SystemFileSystem files;
  if (!udcsplit::testing::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  OpenedOutput output = files.OpenForAppend("/dev/full");
  OutputStream stream(std::move(output.sink));
  int number = 0;
  try {
    stream.Append("A1 %621.3");
    stream.EndLine();
    stream.Flush();
  } catch (const RunError& error) {
    number = error.number();
  }
  EXPECT_EQ(number, 61);
  stream.CloseQuietly();
}

TEST(SystemFileSystem, TwoNamesOfOneFileShareAnIdentity) {
  TempDir dir;
  SystemFileSystem files;
  WriteFile(dir.File("INPUT.TXT"), "x");
  ASSERT_EQ(symlink(dir.File("INPUT.TXT").c_str(), dir.File("LINK.TXT").c_str()), 0);
  ASSERT_EQ(link(dir.File("INPUT.TXT").c_str(), dir.File("HARD.TXT").c_str()), 0);

  const FileIdentity input = files.OpenForReading(dir.File("INPUT.TXT")).identity;
  const FileIdentity viaLink = files.OpenForAppend(dir.File("LINK.TXT")).identity;
  const FileIdentity viaHardLink = files.OpenForAppend(dir.File("HARD.TXT")).identity;
  const FileIdentity viaDots = files.OpenForAppend(dir.path() + "/./INPUT.TXT").identity;
  const FileIdentity other = files.OpenForAppend(dir.File("OTHER.TXT")).identity;
  EXPECT_TRUE(input.SameFileAs(viaLink));
  EXPECT_TRUE(input.SameFileAs(viaHardLink));
  EXPECT_TRUE(input.SameFileAs(viaDots));
  EXPECT_FALSE(input.SameFileAs(other));
  EXPECT_EQ(ReadFile(dir.File("INPUT.TXT")), "x");
}

// An output is locked while it is open: a second open of it, for a run or for recovery, is error
// 70 and leaves it alone; a device is shared and never locked.
TEST(SystemFileSystem, AnOpenOutputIsLockedAgainstEveryOtherOpen) {
  TempDir dir;
  SystemFileSystem files;
  WriteFile(dir.File("OK.TXT"), "kept\r\n");
  {
    OpenedOutput first = files.OpenForAppend(dir.File("OK.TXT"));
    EXPECT_TRUE(first.regular);
    EXPECT_FALSE(first.created);
    EXPECT_EQ(first.size, 6u);
    EXPECT_EQ(AppendThrough(files, dir.File("OK.TXT"), "x"), "error 70");
    int number = 0;
    try {
      files.OpenForRepair(dir.File("OK.TXT"));
    } catch (const RunError& error) {
      number = error.number();
    }
    EXPECT_EQ(number, 70);
    const OpenedOutput device = files.OpenForAppend("/dev/null");
    EXPECT_NO_THROW(files.OpenForAppend("/dev/null"));
    EXPECT_FALSE(device.regular);
  }
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), "kept\r\n");
  EXPECT_EQ(AppendThrough(files, dir.File("OK.TXT"), "x"), "ok");
  EXPECT_EQ(ReadFile(dir.File("OK.TXT")), "kept\r\nx");
  EXPECT_TRUE(files.OpenForAppend(dir.File("NEW.TXT")).created);
}

}  // namespace
}  // namespace udcsplit
