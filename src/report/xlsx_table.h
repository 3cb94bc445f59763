// The table of records as a real spreadsheet (--table=FILE.xlsx): one row per record written to
// the processed-items or the problem-items file, in the columns of the CSV table
// (output/table_rows), the mark of the records written back included. The line is a number cell;
// every other cell is a text cell, so that a spreadsheet keeps (439) and =111 as written. The first
// row of every sheet is a frozen header with filters; rows past a sheet's limit continue on a
// further sheet.
//
// libxlsxwriter writes the file in its constant-memory mode: every row goes to a temporary file
// as it is made (in the table's own folder unless told otherwise, not a /tmp that may be kept
// in memory), and the workbook is put together from them when the table is closed. It writes the
// file itself, by its name; the table opens the file through the run's FileSystem first, so that
// a name that cannot be written fails at once with its error number, before any line is read.
// A build without libxlsxwriter (Windows) has XlsxTablesAvailable() false, and opening a table
// there throws RunError.
#ifndef UDCSPLIT_REPORT_XLSX_TABLE_H_
#define UDCSPLIT_REPORT_XLSX_TABLE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/record_event.h"
#include "base/run_error.h"
#include "output/table_rows.h"
#include "platform/files.h"

namespace udcsplit {

// True when this build writes .xlsx tables.
bool XlsxTablesAvailable();

// True when `fileName` ends in ".xlsx", in any case: --table then writes a spreadsheet.
bool IsXlsxName(std::string_view fileName);

// The usage error for an .xlsx table in a build that cannot write one, translated.
std::string XlsxUnavailableText(std::string_view fileName);

// The program's error number for a failure that libxlsxwriter reports as `lxwError` (its
// lxw_error), with the errno that the failed call left (0 when none), on the file `name`.
ErrorNumber XlsxErrorNumber(int lxwError, int errnoValue, const std::string& name);

class XlsxTable : private TableRowWriter, public TableRows {
 public:
  // The rows of a sheet in Excel, its header row included.
  static constexpr uint32_t kSheetRows = 1048576;

  struct Settings {
    std::string fileName;
    std::string okFileName;           // the processed-items file, as the file column names it
    std::string problemsFileName;     // the problem-items file
    uint32_t sheetRows = kSheetRows;  // rows per sheet, the header row included; at least 2
    std::string tempFolder;           // for libxlsxwriter's temporary files; empty: the table's
    bool marked = false;              // the column of what became of each line's field
  };

  // Creates the file empty and starts the first sheet. Throws RunError.
  XlsxTable(FileSystem& files, Settings settings);
  // Closes the table when Close was not called, swallowing a failure, as an OutputStream does.
  ~XlsxTable() override;
  XlsxTable(const XlsxTable&) = delete;
  XlsxTable& operator=(const XlsxTable&) = delete;

  // Writes the workbook to the file. Throws RunError; a table is closed once.
  void Close();
  // Gives the workbook up unwritten, leaving the file as the constructor made it: for a run that
  // is refused before its first line.
  void Discard() noexcept;

 private:
  // Adds the row. Throws RunError.
  void WriteRow(const TableRow& row) override;

  struct Workbook;
  std::unique_ptr<Workbook> book_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_XLSX_TABLE_H_
