#!/usr/bin/env python3
"""Fixtures for the search, composed from the fixtures that make-fixtures.sh
writes (run that first) and from DER built here. File names state the one quirk
a fixture exists for.

The certificate built here carries a signature of zero bytes: nothing reads it
for its signature, only for its fields."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import NULL, certificate, explicit, integer, name, octets, oid, pem, seq, validity  # noqa: E402

OUT = pathlib.Path(__file__).parent / "fixtures"


def main():
    cert_pem = (OUT / "cert_rsa2048.pem").read_text()
    key_der = (OUT / "pubkey_rsa2048.der").read_bytes()
    algorithm = seq(oid("1.2.840.113549.1.1.11"), NULL)
    # The issuer's unit is found first in the "Issuer" row, then in its own row.
    issuer = name(("2.5.4.3", "Zentrova Test CA"), ("2.5.4.11", "Issuing Unit"))
    # 300 rows under "Subject", so that the extension below lies past row 256.
    subject = name(*[("2.5.4.11", f"Row {i:03}") for i in range(300)], ("2.5.4.3", "Many Rows"))
    # An extension no formatter knows: shown as hexadecimal bytes found nowhere else.
    extensions = explicit(3, seq(seq(oid("1.3.6.1.4.1.99999.2"), octets(octets(bytes.fromhex("5AE17C3D9B4286F0"))))))
    many_rows = certificate([explicit(0, integer(2)), integer(0x3001), algorithm, issuer, validity(), subject, key_der,
                             extensions])
    (OUT / "pem_second_cert_with_300_name_rows.pem").write_text(cert_pem + pem("CERTIFICATE", many_rows))


if __name__ == "__main__":
    main()
