#!/usr/bin/env python3
"""A crafted signed message for the signer-matching benchmark (never committed):
CERTS copies of one 2048-bit RSA certificate (the test fixtures') and SIGNERS
copies of one signer that names it by issuer and serial number, over a short
content it carries, so that every signer is matched and verified. With the
defaults (4,000 and 40,000) the file is about 17 MB.

usage: make-many-signers.py OUT.p7s [CERTS SIGNERS]"""
import pathlib
import sys

TESTS = pathlib.Path(__file__).resolve().parent.parent / "tests"
FIXTURES = TESTS / "fixtures"
sys.path.insert(0, str(TESTS))
from fixture_der import NULL, explicit, issuer_and_serial, octets, oid, openssl, seq, tlv  # noqa: E402

SHA256 = seq(oid("2.16.840.1.101.3.4.2.1"), NULL)
RSA = seq(oid("1.2.840.113549.1.1.1"), NULL)


def message(certs, signers):
    cert = (FIXTURES / "cert_rsa2048.der").read_bytes()
    content = b"Zentrova bench content\n"
    # Without signed attributes the signature covers the content's digest itself.
    signature = openssl("dgst", "-sha256", "-sign", FIXTURES / "key_rsa2048_pkcs8.der", "-keyform", "DER",
                        data=content)
    signer = seq(tlv(0x02, b"\x01"), issuer_and_serial(cert), SHA256, RSA, octets(signature))
    signed = seq(tlv(0x02, b"\x01"), tlv(0x31, SHA256), seq(oid("1.2.840.113549.1.7.1"), explicit(0, octets(content))),
                 tlv(0xA0, cert * certs), tlv(0x31, signer * signers))
    return seq(oid("1.2.840.113549.1.7.2"), explicit(0, signed))


def main():
    out = pathlib.Path(sys.argv[1])
    certs = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    signers = int(sys.argv[3]) if len(sys.argv) > 3 else 40000
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(message(certs, signers))


if __name__ == "__main__":
    main()
