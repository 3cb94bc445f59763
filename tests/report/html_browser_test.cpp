// The HTML report in a real browser: headless Chromium opens it from its file with no console
// message and no request, shows the figures of the JSON report of the same run, prints it on
// A4, and leaves a screenshot of the first screen (first-screen.png) and the printed page
// (report.pdf) in the test's output folder. The browser's side is check_in_browser.py.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "report/report.h"
#include "report_fixture.h"

namespace udcsplit {
namespace {

TEST(HtmlReportInBrowser, ShowsTheJsonFiguresWithNoMessageAndNoRequest) {
  if (std::string(UDCSPLIT_CHROMIUM).empty()) {
    GTEST_SKIP() << "chromium was not found (scripts/setup --browser installs it)";
  }
  if (std::string(UDCSPLIT_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found";
  const std::string folder = UDCSPLIT_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  SystemFileSystem files;
  const Report report = testing::LargeReport();
  WriteReportFile(files, folder + "/report.html", ReportForm::kHtml, report);
  WriteReportFile(files, folder + "/report.json", ReportForm::kJson, report);
  const std::string command = std::string(UDCSPLIT_PYTHON3) +
                              " " UDCSPLIT_REPORT_TESTS "/check_in_browser.py " UDCSPLIT_CHROMIUM
                              " " +
                              folder + "/report.html " + folder + "/report.json " + folder;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;
  EXPECT_TRUE(std::filesystem::file_size(folder + "/first-screen.png") > 0);
}

}  // namespace
}  // namespace udcsplit
