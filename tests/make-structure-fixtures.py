#!/usr/bin/env python3
"""Broken objects for the structure tab, each broken in one place, and a whole
certificate they are all made from. Everything is built here from fixed bytes
(no key, no date of today), so every offset the tests name stays where it is.
File names state the one break a fixture exists for.

Certificates carry a signature of zero bytes: nothing reads it."""
import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import NULL, explicit, integer, name, octets, oid, pem, seq, tlv, utc_time  # noqa: E402

OUT = pathlib.Path(__file__).parent / "fixtures"

ALGORITHM = seq(oid("1.2.840.113549.1.1.11"), NULL)
ISSUER = name(("2.5.4.3", "Zentrova Structure CA"))
SUBJECT = name(("2.5.4.3", "Zentrova Structure Leaf"))
KEY = seq(seq(oid("1.3.101.112")), tlv(0x03, b"\x00" + bytes(range(32))))
VALIDITY = seq(utc_time("000101000000Z"), utc_time("491231235959Z"))
EXTENSIONS = explicit(3, seq(
    seq(oid("2.5.29.19"), tlv(0x01, b"\xff"), octets(seq(tlv(0x01, b"\xff")))),  # basic constraints: a CA
    seq(oid("2.5.29.14"), octets(octets(bytes(range(20))))),  # subject key identifier
))
SIGNATURE = tlv(0x03, b"\x00" + bytes(32))


def certificate(algorithm=ALGORITHM, issuer=ISSUER, validity=VALIDITY):
    tbs = seq(explicit(0, integer(2)), integer(0x1234), algorithm, issuer, validity, SUBJECT, KEY, EXTENSIONS)
    return seq(tbs, ALGORITHM, SIGNATURE)


def crl():
    entries = seq(*(seq(integer(serial), utc_time("200101000000Z")) for serial in range(0x100, 0x110)))
    tbs = seq(integer(1), ALGORITHM, ISSUER, utc_time("200101000000Z"), utc_time("491231235959Z"), entries)
    return seq(tbs, ALGORITHM, SIGNATURE)


def cut_inside(der, part, keep):
    """der cut keep bytes into the first occurrence of part."""
    return der[:der.index(part) + keep]


def main():
    good = certificate()
    fixtures = {
        "structure_good_cert.der": good,
        # Cut short at three depths: in the subject's name, in the key identifier
        # inside the extensions, in the outer signature.
        "structure_cut_in_subject.cer": cut_inside(good, SUBJECT, 12),
        "structure_cut_in_key_identifier.cer": cut_inside(good, octets(bytes(range(20))), 8),
        "structure_cut_in_signature.cer": good[:-10],
        # The signed part's signature algorithm is a SET, not a SEQUENCE.
        "structure_wrong_tag_in_tbs.cer": certificate(algorithm=b"\x31" + ALGORITHM[1:]),
        # The issuer's length in a five-byte field, which no parser here takes.
        "structure_bad_length_in_issuer.cer": certificate(
            issuer=b"\x30\x85\x00\x00\x00\x00" + bytes([len(ISSUER) - 2]) + ISSUER[2:]),
        # Three bytes of no element after the two times of the validity.
        "structure_trailing_garbage_in_validity.cer": certificate(
            validity=tlv(0x30, VALIDITY[2:] + b"\xff\xff\xff")),
        # The algorithm's OBJECT IDENTIFIER ends inside a subidentifier.
        "structure_bad_oid_encoding.cer": certificate(algorithm=seq(tlv(0x06, b"\x2a\x86\x48\x86"), NULL)),
        # Month 13.
        "structure_bad_time.cer": certificate(
            validity=seq(utc_time("001301000000Z"), utc_time("491231235959Z"))),
        # A revocation list cut in its entries.
        "structure_crl_cut_in_entries.crl": cut_inside(crl(), integer(0x108), 1),
        # Not objects: an image named as a certificate, and bytes that start as a
        # SEQUENCE under a name that claims nothing.
        "structure_not_an_object.cer": b"\x89PNG\r\n\x1a\n" + bytes(range(64)),
        "structure_not_an_object.bin": b"\x30\x20" + bytes((i * 37 + 11) & 0xFF for i in range(48)),
    }
    for file, data in fixtures.items():
        (OUT / file).write_bytes(data)
    # The same breaks in text: PEM, and hexadecimal.
    (OUT / "structure_wrong_tag_in_tbs.pem").write_text(
        "A certificate broken in its signed part.\n" + pem("CERTIFICATE", fixtures["structure_wrong_tag_in_tbs.cer"]))
    (OUT / "structure_cut_in_subject_hex.txt").write_text(fixtures["structure_cut_in_subject.cer"].hex(" ") + "\n")
    (OUT / "structure_cut_in_subject.b64").write_text(
        base64.b64encode(fixtures["structure_cut_in_subject.cer"]).decode() + "\n")


if __name__ == "__main__":
    main()
