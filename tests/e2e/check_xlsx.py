#!/usr/bin/env python3
"""Checks the spreadsheet table of a run against the CSV table of a run of the same input, read
by an independent reader (openpyxl): a row for every record and the header on each sheet, the
line a number cell, every other cell a text cell holding the CSV's text.

Usage: check_xlsx.py TABLE.xlsx TABLE.csv
Exits with 77 when openpyxl is not installed, with 1 and the first differences when any.
"""
import codecs
import csv
import io
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(77)

# A byte that is not part of valid UTF-8 stands in a cell as the character of its value.
codecs.register_error("bytevalue", lambda e: ("".join(chr(b) for b in e.object[e.start:e.end]),
                                              e.end))

with open(sys.argv[2], "rb") as f:
    rows = list(csv.reader(io.StringIO(f.read().decode("latin-1"), newline="")))
header, rows = rows[0], rows[1:]
expected = [[int(r[0])] + [c.encode("latin-1").decode("utf-8", "bytevalue") for c in r[1:]]
            for r in rows]
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
got, differences = [], []
for sheet in book.worksheets:
    cells = list(sheet.iter_rows())
    if [c.value for c in cells[0]] != header:
        differences.append("%s: the header is %r" % (sheet.title, [c.value for c in cells[0]]))
    for row in cells[1:]:
        # A cell the CSV leaves empty is no cell at all in the spreadsheet (None, 'n').
        types = [c.data_type if c.value is not None else "-" for c in row]
        if any(t not in ("s", "-") for t in types[1:]) or types[0] != "n":
            differences.append("%s: a row of types %r" % (sheet.title, types))
        got.append([c.value if c.value is not None else "" for c in row])
if len(got) != len(expected):
    differences.append("%d rows, the CSV table %d" % (len(got), len(expected)))
for k, (a, b) in enumerate(zip(got, expected)):
    if a != b:
        differences.append("row %d: %r, the CSV table %r" % (k + 1, a, b))
        break
for d in differences[:20]:
    print(d)
sys.exit(1 if differences else 0)
