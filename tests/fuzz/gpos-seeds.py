#!/usr/bin/env python3
"""Writes the GPOS table of each font file found under the folders given
after the corpus folder (by default the system's fonts and Wine's own) into
the corpus folder, one file per distinct table, named for the font, so that
fuzzing starts from the layouts real fonts have: nothing binary is kept in
the sources, and each host brings its own fonts.

    gpos-seeds.py CORPUS [FOLDER...]

Reads TrueType and OpenType files and collections (.ttf, .otf, .ttc); a
file that is not one of those, or has no GPOS table, gives nothing."""
import os
import struct
import sys

SFNT_VERSIONS = (b"\x00\x01\x00\x00", b"OTTO", b"true")


def font_offsets(data):
    if data[:4] == b"ttcf" and len(data) >= 12:
        (count,) = struct.unpack_from(">I", data, 8)
        count = min(count, (len(data) - 12) // 4)
        return list(struct.unpack_from(">%dI" % count, data, 12))
    return [0] if data[:4] in SFNT_VERSIONS else []


def gpos_table(data, start):
    if start + 12 > len(data):
        return None
    (tables,) = struct.unpack_from(">H", data, start + 4)
    for i in range(tables):
        record = start + 12 + 16 * i
        if record + 16 > len(data):
            return None
        tag, _, offset, length = struct.unpack_from(">4sIII", data, record)
        if tag == b"GPOS" and offset + length <= len(data):
            return data[offset:offset + length]
    return None


def main():
    corpus, *folders = sys.argv[1:]
    folders = folders or ["/usr/share/fonts", "/usr/share/wine/fonts"]
    os.makedirs(corpus, exist_ok=True)
    written = set()
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if not name.lower().endswith((".ttf", ".otf", ".ttc")):
                    continue
                with open(os.path.join(root, name), "rb") as font:
                    data = font.read()
                for index, start in enumerate(font_offsets(data)):
                    table = gpos_table(data, start)
                    if table and table not in written:
                        written.add(table)
                        with open(os.path.join(corpus, "%s-%d.gpos" % (name, index)), "wb") as out:
                            out.write(table)
    print("%d GPOS tables from %s" % (len(written), " ".join(folders)))


main()
