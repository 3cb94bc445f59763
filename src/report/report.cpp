// The report's form by its name, and the writing of the file.
#include "report/report.h"

#include "output/output_stream.h"
#include "platform/translation.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/name_ending.h"

namespace udcsplit {
namespace {

constexpr const char* kBadReportName =
    N_("option '--report' takes a file name ending in .html or .json, not '%s'");

}  // namespace

std::optional<ReportForm> ReportFormOf(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".html")) return ReportForm::kHtml;
  if (EndsWithNoCase(fileName, ".json")) return ReportForm::kJson;
  return std::nullopt;
}

std::string BadReportNameText(std::string_view fileName) {
  return TranslateWith(kBadReportName, {fileName});
}

void WriteReport(const Report& report, ReportForm form, OutputStream& out) {
  if (form == ReportForm::kHtml) {
    WriteHtmlReport(report, out, &TranslateForFile);
  } else {
    WriteJsonReport(report, out);
  }
  out.Close();
}

void WriteReportFile(FileSystem& files, const std::string& fileName, ReportForm form,
                     const Report& report) {
  OutputStream out(files.OpenForWriting(fileName).sink);
  WriteReport(report, form, out);
}

}  // namespace udcsplit
