#!/usr/bin/env python3
"""Turns benchmark input lines ("id notation", CR LF) into MARC 21 records in ISO 2709.

Every line becomes one record of --size bytes (default 920, a usual catalogue record) with the
fields a catalogue record usually holds: leader, 001 the id, 003, 005, 008, 080 $a the notation,
and eighteen data fields of two subfields of filler text (020 to 852), so that a reader meets as
many fields as in real records. With --marcxml the same records are written as a MARCXML
collection, indented as exports are, up to --max-bytes. The same input always gives the same
file.

    text_to_marc.py --in bench/out/input/lines-1000000-seed-1.txt --out records.mrc
    text_to_marc.py --in ... --out records.xml --marcxml --max-bytes 200000000
"""

import argparse

FT = b"\x1e"
RT = b"\x1d"
SF = b"\x1f"
FILLER = (b"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
          b"incididunt ut labore et dolore magna aliqua. ") * 20


FILLER_TAGS = [b"020", b"035", b"040", b"041", b"100", b"245", b"246", b"250", b"260", b"300",
               b"490", b"500", b"520", b"650", b"650", b"700", b"710", b"852"]


def escaped(text):
    return text.replace(b"&", b"&amp;").replace(b"<", b"&lt;").replace(b">", b"&gt;")


def xml_record(iso):
    """The ISO 2709 record `iso` as a MARCXML record element."""
    base = int(iso[12:17])
    directory = iso[24:base - 1]
    out = [b"  <record>\n    <leader>" + iso[:24] + b"</leader>\n"]
    for at in range(0, len(directory), 12):
        tag = directory[at:at + 3]
        length = int(directory[at + 3:at + 7])
        start = base + int(directory[at + 7:at + 12])
        data = iso[start:start + length - 1]
        if tag.startswith(b"00"):
            out.append(b'    <controlfield tag="' + tag + b'">' + escaped(data) +
                       b"</controlfield>\n")
            continue
        out.append(b'    <datafield tag="' + tag + b'" ind1="' + data[0:1] + b'" ind2="' +
                   data[1:2] + b'">\n')
        for sub in data[2:].split(SF)[1:]:
            out.append(b'      <subfield code="' + sub[0:1] + b'">' + escaped(sub[1:]) +
                       b"</subfield>\n")
        out.append(b"    </datafield>\n")
    out.append(b"  </record>\n")
    return b"".join(out)


def record(item_id, notation, size):
    fields = [
        (b"001", item_id),
        (b"003", b"HU-BpOSZK"),
        (b"005", b"20201126035742.0"),
        (b"008", b"890208s1988    hu            000 0 hun d"),
        (b"080", b"  " + SF + b"a" + notation),
    ]
    fixed = 24 + 1 + 1 + sum(12 + len(data) + 1 for _, data in fields)
    # Each filler field: directory entry, indicators, two subfields and its terminator.
    room = size - fixed - len(FILLER_TAGS) * (12 + 2 + 4 + 1)
    for k, tag in enumerate(FILLER_TAGS):
        share = room // len(FILLER_TAGS) + (1 if k < room % len(FILLER_TAGS) else 0)
        half = max(1, share // 2)
        fields.append((tag, b"  " + SF + b"a" + FILLER[:half] + SF + b"b" + FILLER[half:share]))
    directory = b""
    data = b""
    for tag, value in fields:
        directory += tag + b"%04d%05d" % (len(value) + 1, len(data))
        data += value + FT
    base = 24 + len(directory) + 1
    length = base + len(data) + 1
    leader = b"%05dnam a22%05d 4500" % (length, base)
    leader = leader[:17] + b"   4500"
    return leader + directory + FT + data + RT


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--in", dest="source", required=True, help="benchmark input lines")
    parser.add_argument("--out", required=True, help="ISO 2709 (or MARCXML) file to write")
    parser.add_argument("--size", type=int, default=920, help="bytes per record (default 920)")
    parser.add_argument("--marcxml", action="store_true", help="write a MARCXML collection")
    parser.add_argument("--max-bytes", type=int, default=0,
                        help="stop before the file passes this size (0: every line)")
    args = parser.parse_args()
    with open(args.source, "rb") as source, open(args.out, "wb") as out:
        head = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
                b'<collection xmlns="http://www.loc.gov/MARC21/slim">\n')
        tail = b"</collection>\n"
        written = 0
        if args.marcxml:
            out.write(head)
            written = len(head) + len(tail)
        chunk = []
        for line in source:
            line = line.rstrip(b"\r\n")
            item_id, _, notation = line.partition(b" ")
            iso = record(item_id, notation, args.size)
            data = xml_record(iso) if args.marcxml else iso
            if args.max_bytes and written + len(data) > args.max_bytes:
                break
            written += len(data)
            chunk.append(data)
            if len(chunk) == 10000:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))
        if args.marcxml:
            out.write(tail)


if __name__ == "__main__":
    main()
