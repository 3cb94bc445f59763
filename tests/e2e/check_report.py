#!/usr/bin/env python3
"""Checks the JSON report of a run against what the run's files hold.

Usage: check_report.py REPORT.json RUN_FOLDER TABLE.csv PREFIX

RUN_FOLDER holds the run's OK.TXT, PROBLEMS.TXT and NAPLO.TXT. TABLE.csv is the table that a run
of the same input (or of more of it) with --table wrote: it gives each record's line, notation
and kind, which the record files do not. The check reads the figures again from those files alone: the records of
each file and kind, the main-table classes, the problems by reason (the log's first "Problema!"
line since the record before), the lines with problems, the first 1,000 problems, the notations
that caused the most, the lines read and analysed, and the unreadable MARC records the log names.
It prints every difference and exits with 1 when there is one.
"""
import codecs
import csv
import io
import json
import re
import sys

REASONS = {
    b"Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.": "analogy",
    b"Problema! Kotojel nullas korlatozottan kozos alosztas.": "restricted-hyphen-zero",
    b"Problema! Kotojel nulla nullas korlatozottan kozos alosztas.": "restricted-double-zero",
    b"Problema! Pont nullas korlatozottan kozos alosztas.": "restricted-point-zero",
    b"Problema! Aposztrofos alosztas.": "apostrophe",
}
FAULTS = {
    b"a fajl a rekord kozepen er veget": "truncated",
    b"hibas rekordfej": "bad-leader",
    b"hibas mezojegyzek": "bad-directory",
    b"hianyzik a rekord zarojele": "no-terminator",
    b"99999 bajtnal hosszabb rekord": "too-long",
    b"hibas XML": "broken-xml",
    b"a szoveg nem alakithato at UTF-8 kodolasra": "not-convertible",
    b"a dokumentum a gyokerelem lezarasa elott er veget": "unclosed-document",
    b"4 MiB-nal hosszabb rekordelem": "too-long-element",
}
PROCESSED = b"FELDOLGOZVA! A feldolgozott tetelekhez irni: "
PROBLEM = b"PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: "
SKIPPED = re.compile(rb"Olvashatatlan rekord, kihagyva\. Sorszama: +(\d+) "
                     rb"Helye \(bajt\): +(\d+) Oka: (.*)$")

# A byte that is not part of valid UTF-8 stands in the report as the character of its value.
codecs.register_error("bytevalue", lambda e: ("".join(chr(b) for b in e.object[e.start:e.end]),
                                              e.end))

differences = []


def same(what, got, expected):
    if got != expected:
        differences.append("%s: the report says %r, the files %r" % (what, got, expected))


def text(data):
    return data.decode("utf-8", "bytevalue")


def lines_of(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def digit(component, at):
    return int(component[at]) if len(component) > at and component[at].isdigit() else None


def main():
    report_path, folder, table_path, prefix = sys.argv[1:5]
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    ok = lines_of(folder + "/OK.TXT")
    problems = lines_of(folder + "/PROBLEMS.TXT")
    log = lines_of(folder + "/NAPLO.TXT")
    with open(table_path, "rb") as f:
        rows = list(csv.reader(io.StringIO(f.read().decode("latin-1"), newline="")))[1:]
    table = [[cell.encode("latin-1") for cell in row] for row in rows]
    # A run that ended early holds the first records of the table's run in each file.
    ok_rows = [r for r in table if r[5] != b"PROBLEMS.TXT"][:len(ok)]
    problem_rows = [r for r in table if r[5] == b"PROBLEMS.TXT"][:len(problems)]
    same("records of the table", (len(ok_rows), len(problem_rows)), (len(ok), len(problems)))
    for rows_, records in ((ok_rows, ok), (problem_rows, problems)):
        for row, record in zip(rows_, records):
            if not (record.startswith(row[1]) and record.endswith(prefix.encode() + row[3])):
                differences.append("the table's row %r is not the record %r" % (row, record))
                break

    records = report["records"]
    same("records.processed", records["processed"], len(ok))
    same("records.problems", records["problems"], len(problems))
    # The kinds are the program's own words: every kind the table names is one the report
    # counts, and every kind the report counts is checked against the table.
    for kind in {r[4].decode("latin-1") for r in table} - set(records["byKind"]):
        differences.append("the table's kind %r is not in the report" % kind)
    for kind, counts in records["byKind"].items():
        same("records.byKind." + kind,
             (counts["processed"], counts["problems"]),
             (sum(r[4] == kind.encode() for r in ok_rows),
              sum(r[4] == kind.encode() for r in problem_rows)))
    for entry in report["mainClasses"]:
        c = int(entry["class"])
        for name, rows_ in (("processed", ok_rows), ("problems", problem_rows)):
            mains = [text(r[3]) for r in rows_ if r[4] == b"main"]
            same("mainClasses[%d].numbers.%s" % (c, name), entry["numbers"][name],
                 sum(digit(m, 0) == c for m in mains))
            same("mainClasses[%d].divisions.%s" % (c, name), entry["divisions"][name],
                 [sum(digit(m, 0) == c and digit(m, 1) == d for m in mains) for d in range(10)])

    # The reason of each problem record in the log, and the line blocks.
    reasons, first_reason, blocks = [], None, 0
    skipped = []
    for line in log:
        if line.startswith(b"Sor szama: "):
            blocks, first_reason = int(line.split()[2]), None
        elif line in REASONS:
            first_reason = first_reason or REASONS[line]
        elif line == PROBLEM:
            reasons.append(first_reason or "none")
        if line in (PROCESSED, PROBLEM):
            first_reason = None
        match = SKIPPED.match(line)
        if match:
            skipped.append({"number": int(match.group(1)), "offset": int(match.group(2)),
                            "reason": FAULTS.get(match.group(3), "unknown")})
    p = report["problems"]
    same("problems.total", p["total"], len(problems))
    same("problems.byReason", {k: v for k, v in p["byReason"].items() if v},
         {r: reasons.count(r) for r in set(reasons)})
    same("problems.lines", p["lines"], len({r[0] for r in problem_rows}))
    listed = [{"line": int(r[0]), "itemId": text(r[1]).rstrip(" "), "notation": text(r[2]),
               "component": text(r[3]), "kind": text(r[4]), "reason": reason}
              for r, reason in zip(problem_rows[:1000], reasons)]
    same("problems.listed", p["listed"], listed)
    same("problems.notListed", p["notListed"], max(0, len(problems) - 1000))
    counts, first = {}, {}
    for k, r in enumerate(problem_rows):
        counts[r[2]] = counts.get(r[2], 0) + 1
        first.setdefault(r[2], k)
    top = sorted(counts, key=lambda n: (-counts[n], first[n]))[:20]
    same("problems.distinctNotations", p["distinctNotations"], len(counts))
    same("problems.topNotations", [(t["notation"], t["problems"]) for t in p["topNotations"]],
         [(text(n), counts[n]) for n in top])

    run = report["run"]
    if run["ending"] == "signal" and run["threads"] > 1:
        # The lines read into batches not written yet are read, but not in the log.
        if run["linesRead"] < blocks:
            same("run.linesRead", run["linesRead"], blocks)
    else:
        same("run.linesRead", run["linesRead"], blocks)
    if report["unreadableRecords"] is not None:
        u = report["unreadableRecords"]
        same("unreadableRecords.total", u["total"], len(skipped))
        same("unreadableRecords.listed", u["listed"], skipped[:1000])
    elif skipped:
        differences.append("the log names unreadable records, the report none")

    for d in differences:
        print(d[:2000])
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
