#!/usr/bin/env python3
"""Prints what an independent reader (openpyxl) finds in an xlsx file, as JSON: for each sheet
its name, frozen pane, filter range and every row's cells as [value, type].

Usage: read_xlsx.py FILE.xlsx
Exits with 77 when openpyxl is not installed (Debian: python3-openpyxl).
"""
import json
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(77)

book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    rows = [[[cell.value, cell.data_type] for cell in row] for row in sheet.iter_rows()]
    sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes,
                   "filter": sheet.auto_filter.ref, "rows": rows})
json.dump(sheets, sys.stdout, ensure_ascii=True)
