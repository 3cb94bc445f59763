#!/usr/bin/env python3
"""Checks a facets file (udcsplit --facets=FILE) by the rules its readers hold it to.

Usage: check_facets.py FACETS.jsonl

Every line (ending with CR LF or LF) is one JSON object of UTF-8 text with "id" and "udc"; every
value of udc_class and of the *_path members is a value of VuFind's hierarchical facets: the
level is the number before the first slash, the value ends with a slash after level + 1
segments, none of them empty, and its parent (the level before, the same segments but the last)
is among the member's values; no list but udc (the notations as written) holds a value twice,
and udc_sort is printable ASCII
without blanks, quotes, commas or backslashes. Prints every problem and exits with 1 when there
is one.
"""
import json
import re
import sys

PATH_MEMBERS = ["udc_class", "udc_place_path", "udc_language_path", "udc_ethnic_path",
                "udc_form_path"]
KEY_ALPHABET = re.compile(r"^[!#-+\--\[\]-~]*$")


def path_problems(values):
    for value in values:
        level, slash, segments = value.partition("/")
        if not slash or not level.isdigit():
            yield "no level: " + value
            continue
        if not value.endswith("/"):
            yield "no slash at the end: " + value
            continue
        parts = segments[:-1].split("/")
        if any(part == "" for part in parts):
            yield "an empty segment: " + value
        elif len(parts) != int(level) + 1:
            yield "not level + 1 segments: " + value
        elif int(level) > 0:
            parent = "%d/%s/" % (int(level) - 1, "/".join(parts[:-1]))
            if parent not in values:
                yield "no parent %s of %s" % (parent, value)


def record_problems(record):
    if not isinstance(record, dict):
        yield "not an object"
        return
    for member in ("id", "udc"):
        if member not in record:
            yield "no " + member
    for name, value in record.items():
        if name != "udc" and isinstance(value, list) and len(set(value)) != len(value):
            yield name + " holds a value twice"
    for member in PATH_MEMBERS:
        for problem in path_problems(record.get(member, [])):
            yield member + ": " + problem
    if not KEY_ALPHABET.match(record.get("udc_sort", "")):
        yield "udc_sort outside its alphabet: " + record["udc_sort"]


def main():
    problems = 0
    with open(sys.argv[1], "rb") as facets:
        for number, line in enumerate(facets, 1):
            try:
                record = json.loads(line.decode("utf-8"))
            except ValueError as error:
                print("line %d: not JSON of UTF-8 text: %s" % (number, error))
                problems += 1
                continue
            for problem in record_problems(record):
                print("line %d: %s" % (number, problem))
                problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
