#!/usr/bin/env python3
"""Fixtures for the request, private key and public key documents: keys from
openssl, requests and key infos that openssl will not write composed here.
Self-contained: run on its own or from make-fixtures.sh. File names state the
one quirk a fixture exists for.

Requests built here carry a signature of zero bytes: nothing reads them for
their signature, only for their fields."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import (NULL, attribute, explicit, integer, name, octets, oid, openssl, pem, seq,  # noqa: E402
                         tlv)

OUT = pathlib.Path(__file__).parent / "fixtures"



def bmp(text):
    return tlv(0x1E, text.encode("utf-16-be"))


def request(info_fields):
    algorithm = seq(oid("1.2.840.113549.1.1.11"), NULL)
    return seq(seq(*info_fields), algorithm, tlv(0x03, b"\x00" + bytes(32)))


def main():
    OUT.mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        rsa = work / "rsa.key"
        openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", str(rsa))
        rsa_spki = openssl("pkey", "-in", str(rsa), "-pubout", "-outform", "DER")
        ed = work / "ed25519.key"
        openssl("genpkey", "-algorithm", "ED25519", "-out", str(ed))
        x25519 = work / "x25519.key"
        openssl("genpkey", "-algorithm", "X25519", "-out", str(x25519))
        rsa1024 = work / "rsa1024.key"
        openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", str(rsa1024))

        # A request with every attribute kind the viewer decodes itself, one the
        # platform may format (the extension request), and one without values.
        client_info = seq(integer(9), tlv(0x0C, b"ws01.example.test"), tlv(0x0C, b"EXAMPLE\\alice"),
                          tlv(0x0C, b"certreq.exe"))
        enrolment_csp = seq(integer(1), bmp("Microsoft Strong Cryptographic Provider"), tlv(0x03, b"\x00"))
        san = seq(tlv(0x82, b"example.test"))
        extensions = seq(seq(oid("2.5.29.17"), octets(san)))
        attributes = explicit(0, b"".join([
            attribute("1.2.840.113549.1.9.7", tlv(0x13, b"Zentrova-Challenge")),
            attribute("1.3.6.1.4.1.311.21.20", client_info),
            attribute("1.3.6.1.4.1.311.13.2.2", enrolment_csp),
            attribute("1.2.840.113549.1.9.14", extensions),
            attribute("1.2.840.113549.1.9.2"),
        ]))
        subject = name(("2.5.4.6", "DE"), ("2.5.4.10", "Zentrova Tests"), ("2.5.4.3", "Key Request"))
        attributed = request([integer(0), subject, rsa_spki, attributes])
        (OUT / "req_challenge_client_info_csp_extensions.der").write_bytes(attributed)
        (OUT / "req_new_certificate_request_label.pem").write_text(pem("NEW CERTIFICATE REQUEST", attributed))

        # The attribute set is required, but some encoders leave it out; no O, no CN.
        bare = request([integer(0), name(("2.5.4.6", "DE")), rsa_spki])
        (OUT / "req_without_attribute_set.der").write_bytes(bare)

        # A signed Ed25519 request as openssl writes it: PEM, empty attribute set.
        (OUT / "req_ed25519.pem").write_bytes(
            openssl("req", "-new", "-key", str(ed), "-subj", "/O=Zentrova Tests/CN=Request Ed25519"))

        (OUT / "key_ed25519_pkcs8.pem").write_bytes(openssl("pkey", "-in", str(ed)))
        (OUT / "pubkey_ed25519.pem").write_bytes(openssl("pkey", "-in", str(ed), "-pubout"))
        # A key type whose size nothing here can tell.
        (OUT / "pubkey_x25519_size_unknown.der").write_bytes(
            openssl("pkey", "-in", str(x25519), "-pubout", "-outform", "DER"))
        rsa1024_pem = openssl("rsa", "-in", str(rsa1024), "-traditional")
        (OUT / "key_rsa1024_traditional.pem").write_bytes(rsa1024_pem)

        # Blocks of every key kind, in the reverse of the tab order.
        (OUT / "pem_public_key_rsa_key_request.pem").write_bytes(
            openssl("pkey", "-in", str(rsa1024), "-pubout") + rsa1024_pem +
            openssl("req", "-new", "-key", str(rsa1024), "-subj", "/CN=Bundled Request"))

        # Known inner bytes: the document shows the inner encoding, not the key info.
        inner = octets(bytes(range(1, 33)))
        version0 = seq(integer(0), seq(oid("1.3.101.112")), octets(inner))
        (OUT / "key_pkcs8_version0_known_inner.der").write_bytes(version0)
        # Version 1 (two) with attributes and the public key.
        key_attributes = explicit(0, b"".join([
            attribute("1.2.840.113549.1.9.20", bmp("Zentrova key")),
            attribute("1.2.840.113549.1.9.21", octets(bytes([0xA5, 0x01, 0xFE, 0x7F]))),
        ]))
        version1 = seq(integer(1), seq(oid("1.3.101.112")), octets(inner), key_attributes,
                       tlv(0x81, b"\x00" + bytes(range(0x40, 0x60))))
        (OUT / "key_pkcs8_v2_attributes_public_key.der").write_bytes(version1)
        # Algorithm parameters: the curve of an EC key.
        ec_params = seq(oid("1.2.840.10045.2.1"), oid("1.2.840.10045.3.1.7"))
        ec_key = seq(integer(0), ec_params, octets(seq(integer(1), octets(bytes(range(0x80, 0xA0))))))
        (OUT / "key_pkcs8_ec_curve_parameters.pem").write_text(pem("PRIVATE KEY", ec_key))


if __name__ == "__main__":
    main()
