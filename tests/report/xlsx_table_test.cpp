// The table as a spreadsheet, read back by an independent reader (openpyxl): text cells where a
// spreadsheet would guess, the line as a number, the frozen header and its filters, the rows
// continued on further sheets, and the failures with their error numbers.
#include "report/xlsx_table.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/translation.h"
#include "report_fixture.h"
#include "support/binary_runner.h"
#include "support/hungarian_scope.h"
#include "support/memory_files.h"
#include "support/run_errors.h"

namespace udcsplit {
namespace {

using testing::ErrorOf;
using testing::FixtureRecord;

// The exit status by which the reader says that it cannot run for want of its library. Dump turns
// it into a skip, while any other status but 0 fails the test.
constexpr int kNoReader = 77;

// What read_xlsx.py prints for `file`, and its exit status.
std::pair<int, std::string> Read(const std::string& file) {
  const std::string command =
      std::string(UDCSPLIT_PYTHON3) + " " UDCSPLIT_REPORT_TESTS "/read_xlsx.py " + file;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Reads to the end of the output before pclose, so that the reader is not cut off while it still
  // writes. Appending by count keeps whatever bytes come.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // A reader ended by a signal has no exit status; -1 stands for that and equals neither 0 nor
  // kNoReader.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// `sheetRows` counts the header too, so 4 leaves room for three records. The table is closed here,
// before a caller reads the file, and a failure to close it reaches the test.
void WriteTable(const std::string& file, const std::vector<FixtureRecord>& records,
                uint32_t sheetRows = XlsxTable::kSheetRows) {
  SystemFileSystem files;
  XlsxTable table(files, {file, "OK.TXT", "PROBLEMS.TXT", sheetRows, ""});
  testing::Replay(records, table);
  table.Close();
}

// SetUp skips where the build or the machine lacks what each test needs. GTEST_SKIP returns only
// from the function it stands in, and Dump returns a string, so Dump sets skipped_ instead; a test
// must look at it before it uses the dump.
class XlsxTableRead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XlsxTablesAvailable()) GTEST_SKIP() << "this build writes no .xlsx tables";
    if (std::string(UDCSPLIT_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found";
  }
  // The reader's dump of the table, or a skip when the reader is missing.
  std::string Dump(const std::string& file) {
    const auto [status, dump] = Read(file);
    if (status == kNoReader) {
      skipped_ = true;
      return {};
    }
    // On a bad status the dump is shown and still returned, so the test's own comparisons go on
    // and fail as well.
    EXPECT_EQ(status, 0) << dump;
    return dump;
  }
  bool skipped_ = false;
  // googletest makes a new fixture for each test, so each has a directory of its own.
  testing::TempDir dir_;
};

TEST_F(XlsxTableRead, TextCellsStayAsWrittenAndTheLineIsANumber) {
  using K = ComponentKind;
  const std::vector<FixtureRecord> records = {
      {1, "0012", "94(439)=111", "(439)", K::kPlace},
      {1, "0012", "94(439)=111", "=111", K::kLanguage},
      {2, "+44", "1e5-053.2", "-053.2", K::kPointOfView, RecordFile::kProblems,
       ProblemReason::kAnalogy},
      {3, "K\xF5r", std::string("5\0_x0041_", 9), "5", K::kMain},
  };
  const std::string file = dir_.File("table.xlsx");
  WriteTable(file, records);
  const std::string dump = Dump(file);
  if (skipped_) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup --browser)";
  EXPECT_EQ(
      dump,
      "[{\"name\": \"records\", \"freeze\": \"A2\", \"filter\": \"A1:I5\", \"rows\": ["
      "[[\"line\", \"s\"], [\"id\", \"s\"], [\"notation\", \"s\"], [\"component\", \"s\"], "
      "[\"kind\", \"s\"], [\"file\", \"s\"], [\"check\", \"s\"], [\"sort key\", \"s\"], "
      "[\"edition\", \"s\"]], "
      "[[1, \"n\"], [\"0012\", \"s\"], [\"94(439)=111\", \"s\"], [\"(439)\", \"s\"], "
      "[\"place\", \"s\"], [\"OK.TXT\", \"s\"], [null, \"n\"], [null, \"n\"], [null, \"n\"]], "
      "[[1, \"n\"], [\"0012\", \"s\"], [\"94(439)=111\", \"s\"], [\"=111\", \"s\"], "
      "[\"language\", \"s\"], [\"OK.TXT\", \"s\"], [null, \"n\"], [null, \"n\"], [null, \"n\"]], "
      "[[2, \"n\"], [\"+44\", \"s\"], [\"1e5-053.2\", \"s\"], [\"-053.2\", \"s\"], "
      "[\"point of view\", \"s\"], [\"PROBLEMS.TXT\", \"s\"], [null, \"n\"], [null, \"n\"], [null, "
      "\"n\"]], "
      // openpyxl leaves Excel's escapes as they are: _x0000_ is the NUL byte, and
      // _x005F_ the underscore that begins a text that reads like an escape.
      "[[3, \"n\"], [\"K\\u00f5r\", \"s\"], [\"5_x0000__x005F_x0041_\", \"s\"], "
      "[\"5\", \"s\"], [\"main\", \"s\"], [\"OK.TXT\", \"s\"], [null, \"n\"], [null, \"n\"], "
      "[null, \"n\"]]]}]");
  // libxlsxwriter's temporary files are gone.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    left.push_back(entry.path().filename());
  }
  EXPECT_EQ(left, std::vector<std::string>{"table.xlsx"});
}

TEST_F(XlsxTableRead, RowsPastASheetsLimitContinueOnFurtherSheets) {
  std::vector<FixtureRecord> records;
  for (int64_t line = 1; line <= 8; ++line) {
    records.push_back({line, std::to_string(line), "5", "5", ComponentKind::kMain});
  }
  const std::string file = dir_.File("table.xlsx");
  WriteTable(file, records, 4);  // the header and three records a sheet
  const std::string dump = Dump(file);
  if (skipped_) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup --browser)";
  std::string sheets;
  size_t rows = 0;
  for (size_t at = dump.find("\"name\": "); at != std::string::npos;
       at = dump.find("\"name\": ", at + 1)) {
    sheets += dump.substr(at, dump.find(", \"rows\"", at) - at) + "\n";
  }
  for (size_t at = dump.find("[[\"line\""); at != std::string::npos;
       at = dump.find("[[\"line\"", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(sheets,
            "\"name\": \"records\", \"freeze\": \"A2\", \"filter\": \"A1:I4\"\n"
            "\"name\": \"records 2\", \"freeze\": \"A2\", \"filter\": \"A1:I4\"\n"
            "\"name\": \"records 3\", \"freeze\": \"A2\", \"filter\": \"A1:I3\"\n");
  EXPECT_EQ(rows, 3u) << "a header on every sheet";
  EXPECT_NE(dump.find("[[8, \"n\"], [\"8\", \"s\"]"), std::string::npos) << dump;
}

// Beside records written back the spreadsheet has the CSV's column of what became of each line's
// field, its rows held back until the line is marked (it had six columns where the CSV had seven).
TEST_F(XlsxTableRead, BesideRecordsWrittenBackEveryRowHasTheMarkColumn) {
  using K = ComponentKind;
  const std::string file = dir_.File("table.xlsx");
  {
    SystemFileSystem files;
    XlsxTable::Settings settings{file, "OK.TXT", "PROBLEMS.TXT", XlsxTable::kSheetRows, ""};
    settings.marked = true;
    XlsxTable table(files, std::move(settings));
    testing::Replay(std::vector<FixtureRecord>{{1, "a", "94(439)", "94", K::kMain},
                                               {1, "a", "94(439)", "(439)", K::kPlace},
                                               {2, "b", "5", "5", K::kMain}},
                    table);
    table.MarkLine(1, "split");
    table.Finish();
    table.Close();
  }
  const std::string dump = Dump(file);
  if (skipped_) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup --browser)";
  EXPECT_NE(dump.find("\"filter\": \"A1:J4\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("[\"file\", \"s\"], [\"written back\", \"s\"], [\"check\", \"s\"], [\"sort "
                      "key\", \"s\"], [\"edition\", \"s\"]]"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("[\"(439)\", \"s\"], [\"place\", \"s\"], [\"OK.TXT\", \"s\"], "
                      "[\"split\", \"s\"], [null, \"n\"], [null, \"n\"], [null, \"n\"]]"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("[[2, \"n\"]"), std::string::npos)
      << "the unmarked line at the end: " << dump;
}

// With the Hungarian catalogue the sheet's name, its column titles and the kind words are
// Hungarian, as the help is; the CSV table keeps its English header, which scripts read.
TEST_F(XlsxTableRead, TheSheetSpeaksTheLanguageOfTheHelp) {
  const testing::HungarianScope hungarian;
  const std::string file = dir_.File("table.xlsx");
  WriteTable(file, {{1, "a", "94(439)", "(439)", ComponentKind::kPlace}});
  const std::string dump = Dump(file);
  if (skipped_) GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup --browser)";
  EXPECT_NE(dump.find("\"name\": \"rekordok\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("[\"sor\", \"s\"], [\"azonos\\u00edt\\u00f3\", \"s\"]"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("[\"hely\", \"s\"]"), std::string::npos) << dump;
}

TEST(XlsxTable, FailuresComeWithTheirErrorNumbers) {
  if (!XlsxTablesAvailable()) GTEST_SKIP() << "this build writes no .xlsx tables";
  testing::MemoryFileSystem memory;
  memory.failures["denied.xlsx"].openError = kErrorAccessDenied;
  // The constructor itself must fail, as no record is handed over and Close is not called.
  EXPECT_EQ(ErrorOf([&] {
              XlsxTable table(memory, {"denied.xlsx", "OK", "P", 10, ""});
            }),
            kErrorAccessDenied)
      << "before any row";
  // /dev/full takes the file's creation and fails every write of it.
  testing::TempDir dir;
  SystemFileSystem files;
  XlsxTable table(files, {"/dev/full", "OK", "P", XlsxTable::kSheetRows, dir.path()});
  table.RecordWritten({1, "1", "5", "5", ComponentKind::kMain});
  // The constructor and RecordWritten stand outside ErrorOf, so an error thrown by either would
  // fail the test: the full disk has to be reported by Close.
  EXPECT_EQ(ErrorOf([&] { table.Close(); }), kErrorDiskFull);
}

// The counterpart of the tests above, which skip where this one runs. Any error number but 0 will
// do, but the refusal must come before a file is made.
TEST(XlsxTable, BuildsWithoutTheLibraryRefuseIt) {
  if (XlsxTablesAvailable()) GTEST_SKIP() << "this build writes .xlsx tables";
  testing::MemoryFileSystem memory;
  EXPECT_NE(ErrorOf([&] { XlsxTable table(memory, {"t.xlsx", "OK", "P", 10, ""}); }), 0);
  EXPECT_TRUE(memory.files.empty());
}

// As with the report's names, case does not matter, the last extension decides and a bare ".xlsx"
// is no name. The message must repeat the name that was given.
TEST(XlsxTable, NamesAndTheUsageError) {
  for (const char* name : {"t.xlsx", "T.XLSX", "/a/b.Xlsx"}) EXPECT_TRUE(IsXlsxName(name)) << name;
  for (const char* name : {".xlsx", "t.xls", "t.csv", "t.xlsx.csv", "-"}) {
    EXPECT_FALSE(IsXlsxName(name)) << name;
  }
  EXPECT_EQ(XlsxUnavailableText("t.xlsx"),
            "option '--table' cannot write an .xlsx file in this build (it was built without "
            "libxlsxwriter); name a CSV file instead of 't.xlsx'");
}

}  // namespace
}  // namespace udcsplit
