#!/usr/bin/env python3
"""Writes the default oid.txt ("dotted.oid = description" per line) from the
OID list of the dumpasn1 package (dumpasn1.cfg).

The cfg gives each OID as a block of "Name = value" lines starting with its
"OID" line. The OID is written either as arcs separated by blanks
("OID = 1 2 840 113549") or, in older copies, as the hex of its encoding
("OID = 06 09 2A 86 48 ..."); the "Comment" line is not needed for either.
The first block of an OID wins, as the reader of oid.txt takes the first line.

Usage: make-oid-txt.py [CFG] OUTPUT
"""

import re
import sys

DEFAULT_CFG = "/etc/dumpasn1/dumpasn1.cfg"


def arcs_from_encoding(hex_bytes):
    data = bytes(int(b, 16) for b in hex_bytes)
    if len(data) < 3 or data[0] != 0x06 or data[1] != len(data) - 2:
        return None
    arcs, value = [], 0
    for byte in data[2:]:
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            arcs.append(value)
            value = 0
    if value or not arcs:
        return None
    first = arcs[0]
    head = [0, first] if first < 40 else [1, first - 40] if first < 80 else [2, first - 80]
    return head + arcs[1:]


def dotted(oid_field):
    parts = oid_field.split()
    if parts and all(re.fullmatch(r"[0-9A-Fa-f]{2}", p) for p in parts) and parts[0] == "06":
        arcs = arcs_from_encoding(parts)
    elif parts and all(p.isdigit() for p in parts):
        arcs = [int(p) for p in parts]
    else:
        arcs = None
    if not arcs or len(arcs) < 2:
        return None
    return ".".join(str(a) for a in arcs)


def read_blocks(path):
    with open(path, encoding="latin-1") as f:
        block = None
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            key, value = (s.strip() for s in line.split("=", 1))
            if key == "OID":
                if block:
                    yield block
                block = {"OID": value}
            elif block is not None and key not in block:
                block[key] = value
        if block:
            yield block


def main(argv):
    if len(argv) == 2:
        cfg, output = DEFAULT_CFG, argv[1]
    elif len(argv) == 3:
        cfg, output = argv[1], argv[2]
    else:
        sys.exit(__doc__)
    seen = set()
    lines = []
    for block in read_blocks(cfg):
        oid = dotted(block["OID"])
        description = block.get("Description", "").strip()
        if not oid or not description or oid in seen:
            continue
        seen.add(oid)
        lines.append(f"{oid} = {description}")
    # The list's licence asks only that nobody claims to have written it: say
    # whose it is, in a line without "=" so that the reader passes over it.
    header = ["# Names of object identifiers from dumpasn1.cfg by Peter Gutmann and its contributors",
              "# (Debian package dumpasn1), converted by tools/make-oid-txt.py"]
    # UTF-8 with a byte-order mark, CR LF: the reader picks the encoding by the mark.
    with open(output, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write("\n".join(header + lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
