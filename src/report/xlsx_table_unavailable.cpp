// The table as a spreadsheet in a build without libxlsxwriter: every opening fails.
#include "report/xlsx_table.h"

namespace udcsplit {

struct XlsxTable::Workbook {};

bool XlsxTablesAvailable() { return false; }

ErrorNumber XlsxErrorNumber(int /*lxwError*/, int /*errnoValue*/, const std::string& /*name*/) {
  return kErrorIo;
}

// The run checks XlsxTablesAvailable() among its usage errors first; this is the last guard.
XlsxTable::XlsxTable(FileSystem& /*files*/, Settings /*settings*/)
    : TableRows(*this, {}, {}, false) {
  throw RunError(kErrorBadFileName);
}

XlsxTable::~XlsxTable() = default;

void XlsxTable::WriteRow(const TableRow& /*row*/) {}

void XlsxTable::Close() {}

void XlsxTable::Discard() noexcept {}

}  // namespace udcsplit
