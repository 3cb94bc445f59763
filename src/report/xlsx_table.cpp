// The table as a spreadsheet through libxlsxwriter; built where CMake finds the library.
#include "report/xlsx_table.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <string>

#include "platform/os_error.h"
#include "platform/path_folder.h"
#include "report/text_forms.h"

namespace udcsplit {
namespace {

constexpr int kColumns = 6;
constexpr std::string_view kHeader[kColumns] = {"line",      "id",   "notation",
                                                "component", "kind", "file"};
constexpr double kWidths[kColumns] = {9, 14, 34, 22, 15, 18};

}  // namespace

bool XlsxTablesAvailable() { return true; }

ErrorNumber XlsxErrorNumber(int lxwError, int errnoValue, const std::string& name) {
  switch (lxwError) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return kErrorOutOfMemory;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return kErrorTextTooLong;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
      // libxlsxwriter says only which step failed; the system's reason is in errno.
      return errnoValue != 0 ? ErrorNumberFor(errnoValue, name) : kErrorIo;
    default:
      return kErrorIo;
  }
}

struct XlsxTable::Workbook {
  Settings settings;
  std::string tempFolder;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* bold = nullptr;
  int sheets = 0;
  uint32_t row = 0;  // the next row of the sheet
  // The cells of the row being made; the id and the notation are kept for the line's next record.
  std::string id, notation, component;
  int64_t cellsLine = -1;

  Workbook() = default;
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  // A workbook that was never closed (its table's constructor failed) is given up unwritten.
  ~Workbook() {
    if (book != nullptr) lxw_workbook_free(book);
  }

  void Check(lxw_error error) const {
    if (error != LXW_NO_ERROR) {
      throw RunError(XlsxErrorNumber(error, errno, settings.fileName));
    }
  }
  void Text(uint32_t column, const std::string& text) const {
    Check(
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), text.c_str(), nullptr));
  }
  lxw_error EndSheet() const { return worksheet_autofilter(sheet, 0, 0, row - 1, kColumns - 1); }
  void StartSheet() {
    if (sheet != nullptr) Check(EndSheet());
    ++sheets;
    const std::string name = sheets == 1 ? "records" : "records " + std::to_string(sheets);
    errno = 0;
    sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) {
      throw RunError(XlsxErrorNumber(LXW_ERROR_CREATING_TMPFILE, errno, settings.fileName));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (int column = 0; column < kColumns; ++column) {
      Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column),
                                 static_cast<lxw_col_t>(column), kWidths[column], nullptr));
      Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                   std::string(kHeader[column]).c_str(), bold));
    }
    row = 1;
  }
};

XlsxTable::XlsxTable(FileSystem& files, Settings settings) : book_(std::make_unique<Workbook>()) {
  Workbook& w = *book_;
  w.settings = std::move(settings);
  if (w.settings.sheetRows < 2) w.settings.sheetRows = 2;
  // Created (or emptied) here, so that a name that cannot be written fails before the run.
  files.OpenForWriting(w.settings.fileName).sink->Close();
  w.tempFolder =
      w.settings.tempFolder.empty() ? FolderOf(w.settings.fileName) : w.settings.tempFolder;
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = w.tempFolder.data();
  options.use_zip64 = LXW_TRUE;  // a table of millions of rows passes 4 GB of XML
  w.book = workbook_new_opt(w.settings.fileName.c_str(), &options);
  if (w.book == nullptr) throw RunError(kErrorOutOfMemory);
  w.bold = workbook_add_format(w.book);
  format_set_bold(w.bold);
  w.StartSheet();
}

XlsxTable::~XlsxTable() {
  try {
    Close();
  } catch (const RunError&) {
  }
}

void XlsxTable::RecordWritten(const RecordEvent& event) {
  Workbook& w = *book_;
  if (w.book == nullptr) throw RunError(kErrorIo);
  if (w.row >= w.settings.sheetRows) w.StartSheet();
  if (event.line != w.cellsLine) {
    XlsxCellText(event.itemId, w.id);
    XlsxCellText(event.notation, w.notation);
    w.cellsLine = event.line;
  }
  XlsxCellText(event.component, w.component);
  w.Check(worksheet_write_number(w.sheet, w.row, 0, static_cast<double>(event.line), nullptr));
  w.Text(1, w.id);
  w.Text(2, w.notation);
  w.Text(3, w.component);
  // The kind names are string literals, so their views end in a NUL byte.
  w.Check(worksheet_write_string(w.sheet, w.row, 4, KindName(event.kind).data(), nullptr));
  const std::string& file =
      event.file == RecordFile::kProcessed ? w.settings.okFileName : w.settings.problemsFileName;
  w.Check(worksheet_write_string(w.sheet, w.row, 5, file.c_str(), nullptr));
  ++w.row;
}

void XlsxTable::Discard() noexcept {
  Workbook& w = *book_;
  if (w.book == nullptr) return;
  lxw_workbook_free(w.book);
  w.book = nullptr;
}

void XlsxTable::Close() {
  Workbook& w = *book_;
  if (w.book == nullptr) return;
  lxw_workbook* book = w.book;
  w.book = nullptr;
  const lxw_error filter = w.EndSheet();
  errno = 0;
  const lxw_error error = workbook_close(book);
  w.Check(error != LXW_NO_ERROR ? error : filter);
}

}  // namespace udcsplit
