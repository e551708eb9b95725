#!/usr/bin/env python3
"""Writes the small seed inputs of the fuzz targets into corpus/<target>/.
Each seed is one well-formed example of what its target reads."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from fixture_der import oid, seq, tlv  # noqa: E402


def set_(*parts):
    return tlv(0x31, b"".join(parts))


def utf8(text):
    return tlv(0x0C, text.encode("utf-8"))


def bmp(text):
    return tlv(0x1E, text.encode("utf-16-be"))


NULL = b"\x05\x00"
SHA256 = seq(oid("2.16.840.1.101.3.4.2.1"), NULL)


def name(*pairs):
    return seq(*(set_(seq(oid(t), v)) for t, v in pairs))


def token(with_name):
    tst = [tlv(0x02, b"\x01"), oid("1.2.3.4.1"), seq(SHA256, tlv(0x04, b"\xaa" * 32)), tlv(0x02, b"\x12\x34"),
           tlv(0x18, b"20240131120000.123Z")]
    if with_name:
        tst.append(tlv(0xA0, tlv(0xA4, name(("2.5.4.3", utf8("Test TSA"))))))
    encap = seq(oid("1.2.840.113549.1.9.16.1.4"), tlv(0xA0, tlv(0x04, seq(*tst))))
    signing_cert = seq(oid("1.2.840.113549.1.9.16.2.12"), set_(seq(seq(seq(tlv(0x04, bytes(range(20))))))))
    signer = seq(tlv(0x02, b"\x01"), SHA256, tlv(0xA0, signing_cert))
    signed = seq(tlv(0x02, b"\x03"), set_(SHA256), encap, set_(signer))
    return seq(oid("1.2.840.113549.1.7.2"), tlv(0xA0, signed))


SEEDS = {
    "fuzz_der_dump": {
        # first byte: 0 client info, 1 enrolment CSP, 2 catalog, 3 formatted by the platform, 4 generic dump
        "client_info": b"\x00" + seq(tlv(0x02, b"\x05"), utf8("HOST"), utf8("user"), utf8("certreq.exe")),
        "enrollment_csp": b"\x01" + seq(tlv(0x02, b"\x01"), bmp("My CSP"), tlv(0x03, b"\x00\x01\x02")),
        "catalog": b"\x02" + seq(bmp("File"), tlv(0x02, b"\x10\x01\x00\x01"), tlv(0x04, "a.exe\0".encode("utf-16-le"))),
        "basic_constraints": b"\x03" + seq(tlv(0x01, b"\xff")),
        "algorithm": b"\x04" + seq(oid("1.2.840.113549.1.1.11"), NULL),
        "encapsulated": b"\x04" + tlv(0x04, seq(tlv(0x02, b"\x80"), tlv(0x17, b"240131120000Z"), tlv(0x80, b"\x00a\x00b"))),
    },
    "fuzz_names": {
        "typical": name(("2.5.4.6", tlv(0x13, b"DE")), ("2.5.4.10", utf8("Example, Inc.")), ("2.5.4.3", utf8("Root"))),
        "multi_valued": seq(set_(seq(oid("2.5.4.11"), utf8("Sales")), seq(oid("2.5.4.3"), bmp("Bob")))),
        "odd_values": name(("2.5.4.97", tlv(0x1C, "x".encode("utf-32-be"))), ("2.5.4.12", tlv(0x02, b"\x01")),
                           ("2.5.4.7", tlv(0x14, b"M\xfc"))),
    },
    "fuzz_time_stamp": {
        "with_tsa_name": token(True),
        "without_tsa_name": token(False),
    },
    "fuzz_tag_length": {
        "long_form": b"\x04\x82\x01\x00" + b"\x00" * 256,
        "indefinite": b"\x30\x80\x02\x01\x05\x00\x00",
        "encapsulated": tlv(0x04, seq(tlv(0x02, b"\x05"))),
        "oid": oid("1.2.840.113549.1.1.1") + oid("2.999"),
    },
}

for target, seeds in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for seed_name, data in seeds.items():
        with open(os.path.join(folder, seed_name), "wb") as f:
            f.write(data)
