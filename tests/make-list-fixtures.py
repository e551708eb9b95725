#!/usr/bin/env python3
"""Fixtures for revocation lists and trust lists, composed from the fixtures that
make-fixtures.sh writes (run that first: the RSA signer's key and certificate sign
the trust lists here) and from DER built here. File names state the one quirk a
fixture exists for.

Revocation lists built here carry a signature of zero bytes: nothing reads them
for their signature, only for their fields."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import (NULL, attribute, explicit, integer, name, octets, oid, openssl, seq,  # noqa: E402
                         set_of, tlv, utc_time)

OUT = pathlib.Path(__file__).parent / "fixtures"
SHA256_RSA = seq(oid("1.2.840.113549.1.1.11"), NULL)
CA = name(("2.5.4.3", "Zentrova Test CA"), ("2.5.4.10", "Zentrova Tests"))


def reason(code):
    return seq(oid("2.5.29.21"), octets(tlv(0x0A, bytes([code]))))


def crl_with_entry_cases():
    """Serials that sort differently as text and as numbers (0A after 01 00), a
    leading zero byte, two revocations on one day at different times, one at
    midnight, a reason code, a reason code with an invalidity date, and an
    extension nothing formats."""
    invalidity = seq(oid("2.5.29.24"), octets(tlv(0x18, b"20190301000000Z")))
    opaque = seq(oid("1.3.6.1.4.1.99999.7"), tlv(0x01, b"\xFF"), octets(b"<&>\""))
    entries = seq(
        seq(integer(0x0A), utc_time("210304170509Z"), seq(reason(1))),
        seq(integer(0x0100), utc_time("210304080000Z")),
        seq(tlv(0x02, b"\x00\xFF\x01"), utc_time("200101000000Z"), seq(reason(4), invalidity)),
        seq(integer(0x1234), utc_time("190615120000Z"), seq(opaque)),
    )
    crl_number = explicit(0, seq(seq(oid("2.5.29.20"), octets(integer(7)))))
    tbs = seq(integer(1), SHA256_RSA, CA, utc_time("200101000000Z"), utc_time("300101000000Z"), entries, crl_number)
    return seq(tbs, SHA256_RSA, tlv(0x03, b"\x00" + bytes(32)))


def ctl_content(extension_count=0, members=None):
    if members is None:
        members = [seq(octets(bytes.fromhex("00112233445566778899AABBCCDDEEFF00112233")))]
    fields = [
        seq(oid("1.3.6.1.4.1.311.10.3.1")),
        octets(b"\x01\x02"),
        integer(0x0201),  # the platform's little-endian blob 01 02: 513
        utc_time("200101000000Z"),
        seq(oid("1.3.14.3.2.26"), NULL),
        seq(*members),
    ]
    if extension_count:
        # Private OIDs numbered 1..n, values that format as hexadecimal.
        extensions = [seq(oid(f"1.3.6.1.4.1.99999.20.{i}"), octets(octets(bytes([i])))) for i in range(1, extension_count + 1)]
        fields.append(explicit(0, seq(*extensions)))
    return seq(*fields)


def unsigned_ctl(content):
    """The PKCS #7 layout with no signer at all."""
    signed = seq(integer(1), set_of(), seq(oid("1.3.6.1.4.1.311.10.1"), explicit(0, content)), set_of())
    return seq(oid("1.2.840.113549.1.7.2"), explicit(0, signed))


def catalog_members():
    def name_value(tag_name, flags, value):
        return seq(tlv(0x1E, tag_name.encode("utf-16-be")), integer(flags), octets(value.encode("utf-16-le")))

    member_hash = lambda text: octets(bytes.fromhex(text))  # noqa: E731
    return [
        seq(member_hash("1F2E3D4C5B6A798897A6B5C4D3E2F10102030405"),
            tlv(0x31, attribute("1.3.6.1.4.1.311.12.2.1", name_value("File", 0x10010001, "driver.sys\0")) +
                attribute("1.3.6.1.4.1.311.12.2.1", name_value("OSAttr", 0x10010001, "2:6.1,2:6.2\0")))),
        seq(member_hash("AABBCCDDEEFF00112233445566778899AABBCCDD")),
        seq(member_hash("0102030405060708090A0B0C0D0E0F1011121314"),
            tlv(0x31, attribute("1.3.6.1.4.1.99999.30", octets(b"\x01\x02\x03")))),
    ]


def sign_cms(content, out_name, *extra):
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "content.der").write_bytes(content)
        (work / "signer.pem").write_bytes(openssl("x509", "-inform", "DER", "-in", str(OUT / "cert_rsa2048.der")))
        (work / "key.pem").write_bytes(openssl("pkey", "-inform", "DER", "-in", str(OUT / "key_rsa2048_pkcs8.der")))
        openssl("cms", "-sign", "-binary", "-nodetach", "-in", str(work / "content.der"), "-econtent_type",
                "1.3.6.1.4.1.311.10.1", "-signer", str(work / "signer.pem"), "-inkey", str(work / "key.pem"),
                "-md", "sha256", "-outform", "DER", "-out", str(OUT / out_name), *extra)


def main():
    (OUT / "crl_serial_order_same_day_midnight_extensions.der").write_bytes(crl_with_entry_cases())

    # Ten extensions are listed; from eleven on they collapse into one row.
    (OUT / "ctl_ten_extensions.stl").write_bytes(unsigned_ctl(ctl_content(10)))
    (OUT / "ctl_eleven_extensions.stl").write_bytes(unsigned_ctl(ctl_content(11)))

    # A catalog file (PKCS #7 layout): members with name-value attributes, one
    # without attributes, one with an attribute only hexadecimal can show.
    (OUT / "catalog_members_name_values.cat").write_bytes(unsigned_ctl(ctl_content(0, catalog_members())))

    # Signed in the CMS layout without the signer's certificate in the message.
    sign_cms(ctl_content(1), "ctl_signed_without_signer_certificate.stl", "-nocerts")

    # A signer info that is not one: the list is shown without its signature.
    content = ctl_content(1)
    broken_signer = seq(integer(1), octets(b"not a signer identifier"))
    signed = seq(integer(1), set_of(seq(oid("2.16.840.1.101.3.4.2.1"), NULL)),
                 seq(oid("1.3.6.1.4.1.311.10.1"), explicit(0, content)),
                 explicit(0, (OUT / "cert_rsa2048.der").read_bytes()), set_of(broken_signer))
    (OUT / "ctl_unreadable_signer_info.stl").write_bytes(seq(oid("1.2.840.113549.1.7.2"), explicit(0, signed)))


if __name__ == "__main__":
    main()
