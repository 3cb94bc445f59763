#!/usr/bin/env python3
"""Seeded generator of benchmark input for udcsplit.

Writes lines of a 9-digit item id, a space and a UDC notation, each ended by CR LF. The
notations mix every kind of component the analysis knows, in proportions close to a library
catalogue's: most carry one to four components, a few are long. The same --seed and --lines
always give the same file.

    generate_input.py --lines 1000000 --seed 1 --out bench/out/input-1000000-1.txt

With --corpus FILE the notations are drawn instead from the second tab-separated column of FILE
(a collection of real notations), still seeded; the file is only read.
"""

import argparse
import bisect
import random
import sys

ID_WIDTH = 9
LINES_PER_CHUNK = 50_000

# Stems of main-table numbers, weighted toward the classes libraries hold most of.
MAIN_STEMS = [
    ("004", 6), ("005", 3), ("008", 1), ("01", 1), ("02", 1), ("030", 1), ("061", 1),
    ("070", 1), ("1", 1), ("159.9", 3), ("17", 1), ("2", 1), ("27", 1), ("30", 1),
    ("311", 1), ("316", 3), ("32", 2), ("321", 1), ("33", 2), ("330", 2), ("336", 1),
    ("338", 2), ("34", 2), ("342", 1), ("35", 1), ("355", 1), ("36", 1), ("364", 1),
    ("37", 4), ("373", 1), ("378", 1), ("39", 1), ("5", 1), ("50", 1), ("51", 1),
    ("512", 1), ("53", 2), ("54", 2), ("543", 1), ("57", 2), ("58", 1), ("59", 1),
    ("61", 2), ("614", 1), ("615", 1), ("616", 3), ("617", 1), ("618", 1), ("62", 2),
    ("621", 4), ("629", 1), ("63", 2), ("631", 1), ("65", 1), ("658", 2), ("66", 1),
    ("67", 1), ("681", 1), ("69", 1), ("7", 1), ("72", 1), ("73", 1), ("75", 1), ("77", 1),
    ("78", 1), ("79", 1), ("796", 2), ("8", 1), ("80", 1), ("81", 1), ("811", 2), ("82", 2),
    ("821", 3), ("9", 1), ("902", 1), ("908", 1), ("91", 1), ("929", 2), ("93", 1),
    ("930.85", 1), ("94", 4), ("943.9", 1),
]

# Literature and language stems that take hyphenated form subdivisions (82-31, 821.511.141-31).
HYPHEN_STEMS = ["82", "821.111", "821.112.2", "821.133.1", "821.161.1", "821.511.141"]
HYPHEN_FORMS = ["-1", "-2", "-3", "-31", "-32", "-34", "-4", "-7", "-8", "-93", "-94"]

# Medical numbers whose "-0" stays inside the number: the restricted auxiliaries.
RESTRICTED = [
    "616-006", "616-006.6", "616-053.2", "616-07", "616-08", "616-089", "616.1-008",
    "616.8-009", "617-089", "617.7-07", "618.2-06", "618.1-089", "619-07",
]

# Numbers with an apostrophe subdivision.
APOSTROPHE = ["811.511.141'36", "811.111'36", "811.112.2'37", "811.161.1'34", "811.511.141'282"]

PLACES = [
    ("439", 12), ("439.1", 2), ("439.151", 2), ("439.113", 1), ("430", 3), ("436", 3),
    ("437", 2), ("437.6", 1), ("438", 1), ("44", 2), ("45", 1), ("460", 1), ("47", 2),
    ("470", 1), ("497.11", 1), ("498", 1), ("410", 2), ("73", 3), ("100", 3), ("4", 3),
    ("5", 1), ("6", 1), ("7", 1), ("1-87", 1),
]
PLACE_PARTS = ["11", "12", "13", "14", "15", "17", "191.2", "2"]
ETHNIC_CODES = ["945.11", "411.16", "112.2", "161.1", "214.58", "30", "20", "511.141", "161.2"]
LANGUAGE_CODES = [
    ("111", 6), ("112.2", 3), ("133.1", 2), ("161.1", 2), ("945.11", 5), ("511.141", 3),
    ("00", 1), ("03.111", 1), ("131.1", 1), ("134.2", 1), ("124", 1),
]
FORMS = [
    ("(075)", 5), ("(075.8)", 4), ("(075.3)", 2), ("(091)", 4), ("(03)", 2), ("(038)", 2),
    ("(02)", 1), ("(05)", 3), ("(06)", 1), ("(084)", 2), ("(083.8)", 1), ("(076)", 2),
    ("(072)", 1), ("(094)", 1), ("(035)", 1), ("(048)", 1), ("(058)", 1), ("(02.053.2)", 2),
    ("(02.053.5)", 1), ("(05.053.6)", 1), ("(05.053.2)", 1), ("(0:82)", 1), ("(0:82-31)", 1),
    ("(0:39)", 1),
]
CHARACTERISTICS = [
    ("-053.2", 4), ("-053.6", 3), ("-053.9", 1), ("-055.2", 2), ("-034", 1), ("-035.3", 1),
    ("-056.26", 1), ("-058.86", 1), ("-057.87", 1), ("-036.5", 1),
]
POINTS_OF_VIEW = [
    (".004", 3), (".001", 2), (".004.1", 1), (".005", 1), (".007", 1), (".000.5", 1),
    (".000.37", 1), (".000.159.9", 1),
]
NAMES = [
    "Kossuth", "Kossuth Lajos", "Petofi Sandor", "Szechenyi Istvan", "Bartok Bela",
    "Liszt Ferenc", "Duna", "Balaton", "Budapest", "Arany Janos", "Ady Endre", "Jokai Mor",
    "Tisza", "Debrecen", "Mozart", "Shakespeare",
]
TIMES = [
    ('"19"', 4), ('"18"', 2), ('"20"', 2), ('"1945/1956"', 2), ('"1914/1918"', 2),
    ('"1848/1849"', 2), ('"1939/1945"', 2), ('"17/18"', 1), ('"2000"', 1), ('"1956"', 2),
    ('"1990/2010"', 1), ('"15"', 1),
]

# Auxiliary kinds appended after the leading component, with weights, and the rank that puts
# them into a catalogue's usual order (lower first).
AUX_KINDS = [
    ("colon", 10, 0), ("plus", 3, 0), ("place", 30, 3), ("form", 24, 5), ("time", 12, 4),
    ("language", 8, 6), ("ethnic", 4, 3), ("name", 3, 7),
]


def weighted(pairs):
    values = [v for v, _ in pairs]
    weights = [w for _, w in pairs]
    cumulative = []
    total = 0
    for w in weights:
        total += w
        cumulative.append(total)
    return values, cumulative


class NotationMaker:
    """Builds notations from pools of components made once from the seed."""

    def __init__(self, rng):
        self.rng = rng
        self.main_stems = weighted(MAIN_STEMS)
        self.places = weighted(PLACES)
        self.languages = weighted(LANGUAGE_CODES)
        self.forms = weighted(FORMS)
        self.characteristics = weighted(CHARACTERISTICS)
        self.points_of_view = weighted(POINTS_OF_VIEW)
        self.times = weighted(TIMES)
        self.aux_kinds = weighted([(k, w) for k, w, _ in AUX_KINDS])
        self.aux_rank = {k: r for k, _, r in AUX_KINDS}
        self.aux_counts = weighted([(0, 28), (1, 36), (2, 20), (3, 11), (4, 5)])
        # Pools: drawing from them keeps the per-line cost to a few random calls.
        self.main_pool = [self._make_main() for _ in range(40_000)]
        self.place_pool = [self._make_place() for _ in range(4_000)]
        self.ethnic_pool = ["(=" + c + ")" for c in ETHNIC_CODES]
        self.language_pool = [self._make_language() for _ in range(1_000)]

    def pick(self, table):
        values, cumulative = table
        return values[bisect.bisect(cumulative, self.rng.random() * cumulative[-1])]

    def _make_main(self):
        rng = self.rng
        r = rng.random()
        if r < 0.05:
            return rng.choice(RESTRICTED)
        if r < 0.06:
            return rng.choice(APOSTROPHE)
        if r < 0.14:
            return rng.choice(HYPHEN_STEMS) + rng.choice(HYPHEN_FORMS)
        number = self.pick(self.main_stems)
        # More digits, written the catalogue's way: a dot after every third digit.
        digits = number.replace(".", "")
        extra = rng.choices((0, 1, 2, 3, 4, 5, 6), (30, 22, 18, 12, 9, 6, 3))[0]
        for _ in range(extra):
            starts_group = len(digits) % 3 == 0
            if starts_group and rng.random() < 0.06:
                digits += "0"
            else:
                digits += str(rng.randrange(1 if starts_group else 0, 10))
        return ".".join(digits[i : i + 3] for i in range(0, len(digits), 3))

    def _make_place(self):
        base = self.pick(self.places)
        r = self.rng.random()
        if r < 0.08:
            return "(" + base + "+" + self.pick(self.places) + ")"
        if r < 0.12:
            return "(" + base + "=" + self.rng.choice(ETHNIC_CODES) + ")"
        if r < 0.18 and "-" not in base:
            return "(" + base + "-" + self.rng.choice(PLACE_PARTS) + ")"
        return "(" + base + ")"

    def _make_language(self):
        return "=" + self.pick(self.languages)

    def main_number(self):
        number = self.rng.choice(self.main_pool)
        r = self.rng.random()
        # A characteristic or a point of view goes straight onto the number it qualifies.
        if r < 0.08:
            number += self.pick(self.characteristics)
        elif r < 0.13:
            number += self.pick(self.points_of_view)
        return number

    def auxiliary(self, kind):
        if kind == "colon":
            return ":" + self.main_number()
        if kind == "plus":
            return "+" + self.main_number()
        if kind == "place":
            return self.rng.choice(self.place_pool)
        if kind == "form":
            return self.pick(self.forms)
        if kind == "time":
            return self.pick(self.times)
        if kind == "language":
            return self.rng.choice(self.language_pool)
        if kind == "ethnic":
            return self.rng.choice(self.ethnic_pool)
        return " " + self.rng.choice(NAMES)

    def leading(self):
        r = self.rng.random()
        if r < 0.86:
            return self.main_number()
        if r < 0.90:
            return self.rng.choice(NAMES)
        if r < 0.94:
            return self.rng.choice(self.place_pool)
        if r < 0.96:
            return self.pick(self.forms)
        if r < 0.97:
            return self.rng.choice(self.language_pool)
        if r < 0.98:
            return self.pick(self.times)
        if r < 0.99:
            return self.pick(self.points_of_view)
        return self.pick(self.characteristics)

    def notation(self):
        rng = self.rng
        # Components after the first: mostly 0 to 3, a long tail up to 11.
        count = self.pick(self.aux_counts)
        if count == 4:
            count = rng.randrange(4, 12)
        text = self.leading()
        if count == 0:
            return text
        kinds = [self.pick(self.aux_kinds) for _ in range(count)]
        # Catalogue order mostly, with the odd component out of place.
        if rng.random() < 0.9:
            kinds.sort(key=self.aux_rank.__getitem__)
        parts = [text]
        for kind in kinds:
            part = self.auxiliary(kind)
            # Now and then a cataloguer leaves a space between two components.
            if part[0] != " " and rng.random() < 0.03:
                part = " " + part
            parts.append(part)
        return "".join(parts)


def corpus_notations(path):
    notations = []
    with open(path, encoding="latin-1") as corpus:
        for row in corpus:
            columns = row.rstrip("\r\n").split("\t")
            if len(columns) >= 2 and columns[1]:
                notations.append(columns[1])
    if not notations:
        sys.exit(f"no notations in {path}")
    return notations


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lines", type=int, required=True, help="number of lines")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--out", required=True, help="file to write")
    parser.add_argument("--corpus", help="draw notations from this tab-separated file instead")
    args = parser.parse_args()
    if args.lines < 0:
        parser.error("--lines must not be negative")

    rng = random.Random(args.seed)
    if args.corpus:
        pool = corpus_notations(args.corpus)
        make = lambda: rng.choice(pool)  # noqa: E731
    else:
        make = NotationMaker(rng).notation

    with open(args.out, "wb") as out:
        written = 0
        while written < args.lines:
            count = min(LINES_PER_CHUNK, args.lines - written)
            first = written + 1
            chunk = [f"{n:0{ID_WIDTH}d} {make()}\r\n" for n in range(first, first + count)]
            out.write("".join(chunk).encode("latin-1"))
            written += count


if __name__ == "__main__":
    main()
