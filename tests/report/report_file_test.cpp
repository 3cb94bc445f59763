// The report's file: the form its name chooses, both forms written whole, and the failures of
// the file reported with their error numbers.
#include <gtest/gtest.h>

#include "report/report.h"
#include "report_fixture.h"
#include "support/memory_files.h"
#include "support/run_errors.h"

namespace udcsplit {
namespace {

using testing::ErrorOf;

// Case does not matter and only the last extension counts: "report.html.txt" ends in .txt and gets
// no form. A bare ".html" has no name before its extension, so it gets none either.
TEST(ReportFormOf, TheExtensionChoosesTheForm) {
  const struct {
    const char* name;
    std::optional<ReportForm> form;
  } cases[] = {
      {"report.html", ReportForm::kHtml},
      {"/srv/r/NIGHT.HTML", ReportForm::kHtml},
      {"r.json", ReportForm::kJson},
      {"r.Json", ReportForm::kJson},
      {".html", std::nullopt},
      {"report.htm", std::nullopt},
      {"report.html.txt", std::nullopt},
      {"report", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportFormOf(c.name), c.form) << c.name;
}

TEST(WriteReportFile, WritesEitherFormWholeFromTheStart) {
  testing::MemoryFileSystem files;
  // The name is already taken by 15 bytes of other text. Were the report appended to them, the
  // check of its first 17 bytes below would fail.
  files.files["r.html"] = "an older report";
  const Report report = testing::SmallReport();
  WriteReportFile(files, "r.html", ReportForm::kHtml, report);
  WriteReportFile(files, "r.json", ReportForm::kJson, report);
  // 17 is the 15 characters of the doctype and its CR LF; the 9 below is "</html>" and CR LF.
  EXPECT_EQ(files.files["r.html"].substr(0, 17), "<!DOCTYPE html>\r\n");
  EXPECT_EQ(files.files["r.html"].substr(files.files["r.html"].size() - 9), "</html>\r\n");
  EXPECT_EQ(files.files["r.json"].substr(0, 3), "{\r\n");
  EXPECT_EQ(files.files["r.json"].substr(files.files["r.json"].size() - 3), "}\r\n");
}

// A file can fail when it is opened, written or closed. Each case has an error number of its own,
// so one reported for another shows.
TEST(WriteReportFile, FailuresComeWithTheirErrorNumbers) {
  testing::MemoryFileSystem files;
  files.failures["denied.html"].openError = kErrorAccessDenied;
  files.failures["full.json"].okBytes = 100;
  files.failures["full.json"].writeError = kErrorDiskFull;
  // This failure comes only with the close, so WriteReportFile must close the file itself and let
  // the error out.
  files.failures["close.html"].onClose = true;
  files.failures["close.html"].writeError = kErrorIo;
  const Report report = testing::SmallReport();
  EXPECT_EQ(ErrorOf([&] { WriteReportFile(files, "denied.html", ReportForm::kHtml, report); }),
            kErrorAccessDenied);
  EXPECT_EQ(ErrorOf([&] { WriteReportFile(files, "full.json", ReportForm::kJson, report); }),
            kErrorDiskFull);
  EXPECT_EQ(ErrorOf([&] { WriteReportFile(files, "close.html", ReportForm::kHtml, report); }),
            kErrorIo);
}

}  // namespace
}  // namespace udcsplit
