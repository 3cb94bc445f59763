#!/usr/bin/env python3
"""Checks a facets file by the rules of VuFind's hierarchical facets.

Usage: check_facets.py FACETS.jsonl

Every line is one JSON object with "id" and "udc"; every value of a member ending in "_path",
and of "udc_class", is LEVEL/seg0/.../segLEVEL/: the level is the number before the first
slash, the value ends with a slash, it has level + 1 segments, no segment is empty, and its
parent (the value one level up) is in the same member of the same record. Prints every fault and
exits with 1 when there is one; prints the count of records and of values checked.
"""
import json
import sys


def faults_of(record):
    for name, values in record.items():
        if name != "udc_class" and not name.endswith("_path"):
            continue
        present = set(values)
        for value in values:
            head, slash, rest = value.partition("/")
            if not head.isdigit() or not slash or not value.endswith("/"):
                yield "%s: %r is not LEVEL/.../" % (name, value)
                continue
            segments = rest[:-1].split("/")
            if len(segments) != int(head) + 1 or any(s == "" for s in segments):
                yield "%s: %r has not level + 1 segments" % (name, value)
                continue
            if int(head) > 0:
                parent = "%d/%s/" % (int(head) - 1, "/".join(segments[:-1]))
                if parent not in present:
                    yield "%s: the parent %r of %r is missing" % (name, parent, value)


def main():
    records = values = 0
    faults = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            record = json.loads(line)
            records += 1
            if "id" not in record or not isinstance(record.get("udc"), list):
                faults.append("line %d: no id or udc" % number)
            values += sum(len(v) for k, v in record.items()
                          if k == "udc_class" or k.endswith("_path"))
            faults += ["line %d: %s" % (number, fault) for fault in faults_of(record)]
    for fault in faults[:50]:
        print(fault)
    print("%d records, %d facet values" % (records, values))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
