// What names an .xlsx table, and the usage error of a build that cannot write one; the same in
// every build.
#include "platform/system_words.h"
#include "platform/translation.h"
#include "report/name_ending.h"
#include "report/xlsx_table.h"

namespace udcsplit {

bool IsXlsxName(std::string_view fileName) { return EndsWithNoCase(fileName, ".xlsx"); }

std::string XlsxUnavailableText(std::string_view fileName) {
  return TranslateWith(
      OnThisSystem(N_("option '--table' cannot write an .xlsx file in this build (it was "
                      "built without libxlsxwriter); name a CSV file instead of '%s'"),
                   N_("option '--table' cannot write an .xlsx file in udcsplit.exe; name a CSV "
                      "file instead of '%s', which a spreadsheet opens as well")),
      {fileName});
}

}  // namespace udcsplit
