#!/usr/bin/env python3
"""Large lists for the benchmarks, written straight as DER (never committed):

  make-large-lists.py crl OUT [ENTRIES]   a CRL of ENTRIES (default 1,200,000) entries,
                                          about 50 MB: 16-byte serials, UTCTime dates
                                          (some at midnight), every other entry with a
                                          reason code, one in fifty also with an
                                          invalidity date
  make-large-lists.py catalog OUT [N]     a catalog (trust list, PKCS #7 layout) of N
                                          (default 5,000) members with name-value attributes

Signatures are random bytes: nothing here is read for its signature."""
import hashlib
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))
from fixture_der import NULL, oid, seq, tlv  # noqa: E402

SHA256_RSA = seq(oid("1.2.840.113549.1.1.11"), NULL)
ISSUER = seq(tlv(0x31, seq(oid("2.5.4.3"), tlv(0x0C, b"Zentrova Bench CA"))))
REASON = oid("2.5.29.21")
INVALIDITY = oid("2.5.29.24")


def crl(path, count):
    rng = random.Random(13)
    reasons = [tlv(0x30, REASON + tlv(0x04, tlv(0x0A, bytes([r])))) for r in range(11)]
    parts = []
    for i in range(count):
        serial = bytes([rng.randrange(1, 0x80)]) + rng.randbytes(15)
        day = 1 + i % 28
        hour = 0 if i % 7 == 0 else rng.randrange(24)  # some revocations at midnight
        date = b"%02d%02d%02d%02d%02d%02dZ" % (10 + i % 15, 1 + i % 12, day, hour, rng.randrange(60),
                                               0 if hour == 0 else rng.randrange(60))
        entry = tlv(0x02, serial) + tlv(0x17, date)
        if i % 2 == 0:
            extensions = reasons[(i // 2) % 11 if (i // 2) % 11 != 7 else 1]
            if i % 50 == 0:
                extensions += seq(INVALIDITY, tlv(0x04, tlv(0x18, b"2009%02d%02d000000Z" % (1 + i % 12, day))))
            entry += tlv(0x30, extensions)
        parts.append(tlv(0x30, entry))
    entries = tlv(0x30, b"".join(parts))
    crl_number = tlv(0xA0, seq(seq(oid("2.5.29.20"), tlv(0x04, tlv(0x02, b"\x10\x00")))))
    tbs = seq(tlv(0x02, b"\x01"), SHA256_RSA, ISSUER, tlv(0x17, b"240101000000Z"), tlv(0x17, b"340101000000Z"),
              entries, crl_number)
    signature = tlv(0x03, b"\x00" + rng.randbytes(256))
    with open(path, "wb") as out:
        out.write(seq(tbs, SHA256_RSA, signature))


def catalog(path, count):
    rng = random.Random(5)
    members = []
    for i in range(count):
        digest = hashlib.sha1(b"member %d" % i).digest()
        # Catalog members name their hash as UTF-16 text; the member's file name and
        # flags are a name-value attribute.
        name_value = seq(tlv(0x1E, "File".encode("utf-16-be")), tlv(0x02, b"\x10\x01\x00\x01"),
                         tlv(0x04, ("file%05d.sys\0" % i).encode("utf-16-le")))
        attributes = tlv(0x31, seq(oid("1.3.6.1.4.1.311.12.2.1"), tlv(0x31, name_value)))
        members.append(seq(tlv(0x04, digest.hex().upper().encode("utf-16-le")), attributes))
    content = seq(seq(oid("1.3.6.1.4.1.311.12.1.1")), tlv(0x04, rng.randbytes(16)), tlv(0x17, b"240101000000Z"),
                  seq(oid("1.3.6.1.4.1.311.12.1.2"), NULL), seq(*members))
    signer = seq(tlv(0x02, b"\x01"), seq(ISSUER, tlv(0x02, b"\x01")), seq(oid("2.16.840.1.101.3.4.2.1"), NULL),
                 seq(oid("1.2.840.113549.1.1.1"), NULL), tlv(0x04, rng.randbytes(256)))
    signed = seq(tlv(0x02, b"\x01"), tlv(0x31, seq(oid("2.16.840.1.101.3.4.2.1"), NULL)),
                 seq(oid("1.3.6.1.4.1.311.10.1"), tlv(0xA0, content)), tlv(0x31, signer))
    with open(path, "wb") as out:
        out.write(seq(oid("1.2.840.113549.1.7.2"), tlv(0xA0, signed)))


if __name__ == "__main__":
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "crl":
        crl(out, int(sys.argv[3]) if len(sys.argv) > 3 else 1_200_000)
    elif kind == "catalog":
        catalog(out, int(sys.argv[3]) if len(sys.argv) > 3 else 5000)
    else:
        sys.exit(f"unknown kind {kind}")
