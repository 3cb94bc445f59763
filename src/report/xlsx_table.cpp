// The table as a spreadsheet through libxlsxwriter; built where CMake finds the library.
#include "report/xlsx_table.h"

#include <xlsxwriter.h>

#include <array>
#include <cerrno>
#include <string>

#include "base/translatable.h"
#include "platform/os_error.h"
#include "platform/path_folder.h"
#include "platform/translation.h"
#include "report/text_forms.h"

namespace udcsplit {
namespace {

// The column of `k` in a sheet `marked` or not: the record's columns, the mark, the line's.
const TableColumn& ColumnAt(size_t k, bool marked) {
  if (k < kTableColumns.size()) return kTableColumns[k];
  k -= kTableColumns.size();
  if (marked && k == 0) return kMarkColumn;
  return kLineColumns[marked ? k - 1 : k];
}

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
  std::string id, notation, component, mark, check, sortKey, edition;
  // The kind words in the language of the help, translated once, in the order of
  // kComponentKinds.
  std::array<const char*, kKindCount> kinds = [] {
    std::array<const char*, kKindCount> words{};
    for (size_t k = 0; k < kKindCount; ++k) {
      // The words are string literals, whose views end in a NUL byte.
      words[k] = TranslateForFile(kComponentKinds[k].word.data());
    }
    return words;
  }();
  int64_t cellsLine = -1;
  size_t columns = kTableColumns.size() + kLineColumns.size();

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
  // The translated word of the kind the table names `word` (one of kComponentKinds' words).
  const char* KindWord(std::string_view word) const {
    for (size_t k = 0; k < kKindCount; ++k) {
      if (kComponentKinds[k].word == word) return kinds[k];
    }
    return "";
  }
  lxw_error EndSheet() const {
    return worksheet_autofilter(sheet, 0, 0, row - 1, static_cast<lxw_col_t>(columns - 1));
  }
  void StartSheet() {
    if (sheet != nullptr) Check(EndSheet());
    ++sheets;
    const std::string records = TranslateForFile(N_("records"));
    const std::string name = sheets == 1 ? records : records + " " + std::to_string(sheets);
    errno = 0;
    sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) {
      throw RunError(XlsxErrorNumber(LXW_ERROR_CREATING_TMPFILE, errno, settings.fileName));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (size_t k = 0; k < columns; ++k) {
      const auto column = static_cast<lxw_col_t>(k);
      const TableColumn& title = ColumnAt(k, settings.marked);
      Check(worksheet_set_column(sheet, column, column, title.width, nullptr));
      Check(worksheet_write_string(sheet, 0, column, TranslateForFile(title.title), bold));
    }
    row = 1;
  }
};

XlsxTable::XlsxTable(FileSystem& files, Settings settings)
    : TableRows(*this, settings.okFileName, settings.problemsFileName, settings.marked),
      book_(std::make_unique<Workbook>()) {
  Workbook& w = *book_;
  w.settings = std::move(settings);
  if (w.settings.marked) ++w.columns;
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
  static_cast<void>(ErrorOfStep([&] { Close(); }));
}

void XlsxTable::WriteRow(const TableRow& row) {
  Workbook& w = *book_;
  if (w.book == nullptr) throw RunError(kErrorIo);
  if (w.row >= w.settings.sheetRows) w.StartSheet();
  if (row.line != w.cellsLine) {
    XlsxCellText(row.itemId, w.id);
    XlsxCellText(row.notation, w.notation);
    XlsxCellText(row.check, w.check);
    XlsxCellText(row.sortKey, w.sortKey);
    XlsxCellText(row.edition, w.edition);
    w.cellsLine = row.line;
  }
  XlsxCellText(row.component, w.component);
  w.Check(worksheet_write_number(w.sheet, w.row, 0, static_cast<double>(row.line), nullptr));
  w.Text(1, w.id);
  w.Text(2, w.notation);
  w.Text(3, w.component);
  w.Check(worksheet_write_string(w.sheet, w.row, 4, w.KindWord(row.kind), nullptr));
  // The file names are the rows' own strings, which end in a NUL byte.
  w.Check(worksheet_write_string(w.sheet, w.row, 5, row.file.data(), nullptr));
  uint32_t column = 6;
  if (marked()) {
    XlsxCellText(row.mark, w.mark);
    w.Text(column++, w.mark);
  }
  // The line's cells are left out where they are empty (a spreadsheet shows no difference).
  for (const std::string* cell : {&w.check, &w.sortKey, &w.edition}) {
    if (!cell->empty()) w.Text(column, *cell);
    ++column;
  }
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
