// The Windows files: names as the operator gave them (non-ASCII included) through the wide API,
// an output held by one run at a time (error 70), identities for "same file", the error
// numbers of the common failures, and recovery's cut.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "base/run_error.h"

namespace udcsplit {
namespace {

// A fresh folder under the temporary folder, removed with its files.
class TempFolder {
 public:
  // The process id and the counter make up the name, so test programs running at once, and several
  // folders in one of them, stay apart. GetTempPathW ends its path with a backslash, which is why
  // none is added here.
  TempFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"udcsplit-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter_++);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // Windows removes only an empty directory, so the files go first. The pattern also finds "." and
  // "..", on which DeleteFileW just fails. The search is closed before the removal because it
  // holds the folder open. Tests declare their folder before the objects that open files in it, so
  // those are destroyed first.
  ~TempFolder() {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  // A copy would hold the same path, and the first destructor to run would delete the files under
  // the other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The UTF-8 name of `file` (UTF-8) in the folder.
  std::string File(const std::string& file) const { return Narrow(path_) + "\\" + file; }
  std::wstring WideFile(const std::wstring& file) const { return path_ + L"\\" + file; }

  static std::string Narrow(const std::wstring& wide) {
    // UTF-8 takes at most three bytes for one UTF-16 unit (a surrogate pair takes four for its
    // two), so no sizing call is needed. The returned length then cuts the string: "ő" reserves 3
    // bytes and keeps 2.
    std::string narrow(wide.size() * 3, '\0');
    narrow.resize(static_cast<size_t>(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                            static_cast<int>(narrow.size()), nullptr, nullptr)));
    return narrow;
  }

 private:
  static inline int counter_ = 0;
  std::wstring path_;
};

std::string ReadAll(SystemFileSystem& files, const std::string& name) {
  OpenedInput input = files.OpenForReading(name);
  std::string bytes;
  char buffer[256];
  for (size_t n; (n = input.source->Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

// Gives 0 when no RunError is thrown, so a test can expect success the same way as a failure. Any
// other exception passes through and fails the test.
int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& e) {
    return e.number();
  }
  return 0;
}

TEST(WindowsFileSystem, OpensANonAsciiNameAsTheOperatorTypedIt) {
  TempFolder folder;
  SystemFileSystem files;
  // "fő könyv.txt" in UTF-8, as the console and the command line hand it over.
  const std::string name = folder.File("f\xc5\x91 k\xc3\xb6nyv.txt");
  {
    OpenedOutput output = files.OpenForAppend(name);
    EXPECT_TRUE(output.created);
    EXPECT_TRUE(output.regular);
    output.sink->Write("000001 %621.3\r\n");
    output.sink->Close();
  }
  // Asks Windows directly, by the UTF-16 name. Had the UTF-8 bytes been taken in the ANSI code
  // page, the file would exist under another name, which opening it again through the same code
  // would not show.
  EXPECT_NE(GetFileAttributesW(folder.WideFile(L"f\u0151 k\u00f6nyv.txt").c_str()),
            INVALID_FILE_ATTRIBUTES);
  {
    OpenedOutput again = files.OpenForAppend(name);
    EXPECT_FALSE(again.created);
    // Six digits, a space, "%621.3" and CR LF make 15 bytes; the second line adds 12, hence the 27
    // below.
    EXPECT_EQ(again.size, 15U);
    again.sink->Write("000002 %94\r\n");
    again.sink->Close();
  }
  EXPECT_EQ(ReadAll(files, name), "000001 %621.3\r\n000002 %94\r\n");
  OpenedInput input = files.OpenForReading(name);
  EXPECT_EQ(input.size, 27);
}

TEST(WindowsFileSystem, AnOutputIsHeldAgainstASecondWriter) {
  TempFolder folder;
  SystemFileSystem files;
  const std::string name = folder.File("NAPLO.TXT");
  OpenedOutput held = files.OpenForAppend(name);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppend(name); }), kErrorFileInUse);
  EXPECT_EQ(ErrorOf([&] { files.OpenForRepair(name); }), kErrorFileInUse);
  // A reader may still look at it, as at a POSIX output.
  EXPECT_EQ(ReadAll(files, name), "");
  held.sink->Close();
  held.sink.reset();
  // The output opened here is a temporary, gone at the end of the call, so it holds nothing
  // afterwards.
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppend(name); }), 0);

  // A file that another program holds open for writing is in use too.
  const std::string other = folder.File("OK.TXT");
  // FILE_SHARE_READ lets others open the file for reading only, so an attempt to write meets a
  // sharing violation.
  const HANDLE foreign =
      CreateFileW(folder.WideFile(L"OK.TXT").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(foreign, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppend(other); }), kErrorFileInUse);
  CloseHandle(foreign);
}

TEST(WindowsFileSystem, TwoNamesOfOneFileShareAnIdentity) {
  TempFolder folder;
  SystemFileSystem files;
  const std::string name = folder.File("INPUT.TXT");
  OpenedOutput made = files.OpenForAppend(name);
  made.sink->Close();
  const FileIdentity byName = files.IdentityOf(name);
  EXPECT_TRUE(byName.known);
  // Comparing names as text would take these spellings for different files; the identity must also
  // agree between a lookup by name and an open file.
  EXPECT_TRUE(byName.SameFileAs(files.IdentityOf(folder.File(".\\INPUT.TXT"))));
  EXPECT_TRUE(byName.SameFileAs(files.IdentityOf(folder.File("input.txt"))));
  EXPECT_TRUE(byName.SameFileAs(files.OpenForReading(name).identity));
  OpenedOutput other = files.OpenForAppend(folder.File("OK.TXT"));
  EXPECT_FALSE(byName.SameFileAs(other.identity));
  EXPECT_FALSE(files.IdentityOf(folder.File("MISSING.TXT")).known);
}

TEST(WindowsFileSystem, FailuresCarryTheProgramsErrorNumbers) {
  TempFolder folder;
  SystemFileSystem files;
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(folder.File("MISSING.TXT")); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(folder.File("NOFOLDER\\INPUT.TXT")); }),
            kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppend(folder.File("NOFOLDER\\OK.TXT")); }),
            kErrorPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(""); }), kErrorBadFileName);
  // The length is given because a plain literal would end at the NUL. A C-style call would see
  // just "A", so the name must be refused before it can reach another file.
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(std::string("A\0B", 3)); }), kErrorBadFileName);
  CreateDirectoryW(folder.WideFile(L"SUB").c_str(), nullptr);
  EXPECT_EQ(ErrorOf([&] { files.OpenForAppend(folder.File("SUB")); }), kErrorAccessDenied);
  EXPECT_EQ(ErrorOf([&] { files.Remove(folder.File("MISSING.TXT")); }), 0);
}

TEST(WindowsFileSystem, RecoveryReadsAnywhereAndCutsTheFileShort) {
  TempFolder folder;
  SystemFileSystem files;
  const std::string name = folder.File("OK.TXT");
  {
    std::unique_ptr<ByteSink> fresh = files.OpenFresh(name);
    fresh->Write("000001 %621.3\r\n000002 %9");
    fresh->Close();
  }
  std::unique_ptr<RepairFile> repair = files.OpenForRepair(name);
  // 15 bytes of a whole line and 9 of a torn one. Offset 15 starts the torn line, and at offset 20
  // only 4 of the 8 bytes asked for are left, so a short count marks the end.
  EXPECT_EQ(repair->Size(), 24U);
  char bytes[8] = {};
  EXPECT_EQ(repair->ReadAt(15, bytes, sizeof bytes), 8U);
  EXPECT_EQ(std::string(bytes, 8), "000002 %");
  EXPECT_EQ(repair->ReadAt(20, bytes, sizeof bytes), 4U);
  repair->CutTo(15);
  EXPECT_EQ(repair->Size(), 15U);
  // The cut is made in the file itself: a shortened copy put in its place would have another
  // identity.
  EXPECT_TRUE(repair->Identity().SameFileAs(files.IdentityOf(name)));
  repair.reset();
  EXPECT_EQ(ReadAll(files, name), "000001 %621.3\r\n");
}

}  // namespace
}  // namespace udcsplit
