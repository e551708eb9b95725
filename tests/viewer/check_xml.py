#!/usr/bin/env python3
"""Checks that the entries exports the viewer tests wrote (UTF-16LE) are
well-formed XML with the expected root and element names."""
import sys
import xml.etree.ElementTree as ET

for path in sys.argv[1:]:
    text = open(path, "rb").read().decode("utf-16-le")
    root = ET.fromstring(text)
    assert root.tag == "Entries", path
    names = {child.tag for child in root}
    assert names <= {"Certificate", "Subject"} and names, (path, names)
    for child in root:
        for inner in child:
            assert inner.tag in ("Extention", "Attribute"), inner.tag
            assert inner.get("OID") and inner.get("Name") is not None
print("well-formed:", len(sys.argv) - 1, "files")
