#!/usr/bin/env python3
"""Fixtures for the texts of extension values: certificates and a CRL carrying
the extensions that list alternative names (each layout that lost entries on
some platforms), and the extensions of today's web server and enterprise
certificates. Built here from DER, so the bytes are the same on every run.
File names state what each fixture exists for.

Certificates built here carry a signature of zero bytes: nothing reads them for
their signature, only for their fields."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import NULL, certificate, explicit, integer, name, octets, oid, seq, tlv, validity  # noqa: E402

OUT = pathlib.Path(__file__).parent / "fixtures"


def ctx(number, content, constructed=False):
    return tlv((0xA0 if constructed else 0x80) | number, content)


def dns(text):
    return ctx(2, text.encode())


def uri(text):
    return ctx(6, text.encode())


def extension(dotted, value, critical=False):
    return seq(oid(dotted), *([tlv(0x01, b"\xff")] if critical else []), octets(value))


def extensions(*items):
    return explicit(3, seq(*items))


def rsa_key():
    return (OUT / "pubkey_rsa2048.der").read_bytes()


def tbs(serial, subject, *exts):
    issuer = name(("2.5.4.3", "Zentrova Test CA"), ("2.5.4.10", "Zentrova Tests"))
    return [explicit(0, integer(2)), integer(serial), seq(oid("1.2.840.113549.1.1.11"), NULL), issuer, validity(),
            subject, rsa_key(), extensions(*exts)]


def alt_names_of_every_kind():
    directory = name(("2.5.4.6", "DE"), ("2.5.4.3", "Directory Name"))
    upn = seq(oid("1.3.6.1.4.1.311.20.2.3"), explicit(0, tlv(0x0C, b"user@example.com")))
    return seq(dns("cloudflare.com"), dns("*.ns.cloudflare.com"), ctx(1, b"hostmaster@example.com"),
               uri("https://www.example.com/a/long/path"), ctx(7, bytes([10, 0, 0, 1])),
               ctx(7, bytes.fromhex("20010db8000000000000000000000001")), ctx(8, oid("1.2.3.4")[2:]),
               ctx(4, directory, True), tlv(0xA0, upn[2:]))


def timestamp_list(count):
    """RFC 6962 SignedCertificateTimestampList of count version 1 timestamps."""
    items = b""
    for i in range(count):
        log_id = bytes((i * 32 + b) & 0xFF for b in range(32))
        ms = 1600000000123 + i * 1000
        sct = (b"\x00" + log_id + ms.to_bytes(8, "big") + b"\x00\x00" + b"\x04\x03" +
               b"\x00\x04" + bytes([0x30, 0x02, 0x02, i]))
        items += len(sct).to_bytes(2, "big") + sct
    return octets(len(items).to_bytes(2, "big") + items)


def main():
    subject = name(("2.5.4.3", "names.example"))
    names = tbs(0x2001, subject,
                extension("2.5.29.17", alt_names_of_every_kind()),
                extension("2.5.29.18", seq(dns("issuer.example"), ctx(1, b"ca-operations@issuer.example"))),
                extension("1.3.6.1.5.5.7.1.1", seq(
                    seq(oid("1.3.6.1.5.5.7.48.2"), uri("http://crt.example.com/intermediate-ca.crt")),
                    seq(oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")))),
                extension("1.3.6.1.5.5.7.1.11", seq(
                    seq(oid("1.3.6.1.5.5.7.48.5"), uri("http://repository.example.com/ca/")))),
                extension("2.5.29.31", seq(
                    seq(explicit(0, ctx(0, uri("http://crl.example.com/ca.crl"), True))),
                    seq(explicit(0, ctx(0, uri("ldap://directory.example.com/cn=CA?certificateRevocationList"),
                                        True)), ctx(1, b"\x05\x60"), ctx(2, dns("crl-issuer.example"), True)))),
                extension("2.5.29.35", seq(ctx(0, bytes(range(20))),
                                           ctx(1, ctx(4, name(("2.5.4.3", "Zentrova Root")), True), True),
                                           ctx(2, b"\x10\x01"))))
    (OUT / "cert_alt_names_every_kind_aia_cdp_aki.der").write_bytes(certificate(names))

    ev_subject = name(("1.3.6.1.4.1.311.60.2.1.3", "US"), ("1.3.6.1.4.1.311.60.2.1.2", "Delaware"),
                      ("2.5.4.15", "Private Organization"), ("2.5.4.5", "5157550"), ("2.5.4.3", "www.example.com"))
    qc = seq(seq(oid("0.4.0.1862.1.1")),
             seq(oid("0.4.0.1862.1.6"), seq(oid("0.4.0.1862.1.6.3"))),
             seq(oid("0.4.0.1862.1.5"), seq(seq(tlv(0x16, b"https://pds.example.com/en"), tlv(0x13, b"en")))))
    web = tbs(0x2002, ev_subject,
              extension("2.5.29.17", seq(dns("www.example.com"), dns("example.com"))),
              extension("1.3.6.1.4.1.11129.2.4.2", timestamp_list(2)),
              extension("1.3.6.1.4.1.11129.2.4.3", NULL, critical=True),
              extension("1.3.6.1.5.5.7.48.1.5", NULL),
              extension("1.3.6.1.5.5.7.1.24", seq(integer(5))),
              extension("1.3.6.1.5.5.7.1.3", qc))
    (OUT / "cert_web_server_sct_poison_tls_feature_qc.der").write_bytes(certificate(web))

    enterprise = tbs(0x2003, name(("2.5.4.3", "Enterprise Machine")),
                     extension("1.3.6.1.4.1.311.21.7", seq(oid("1.3.6.1.4.1.311.21.8.1.2.3"), integer(100),
                                                           integer(4))),
                     extension("1.3.6.1.4.1.311.21.1", integer(0x00010002)),
                     extension("1.3.6.1.4.1.311.21.10", seq(seq(oid("1.3.6.1.5.5.7.3.2")),
                                                            seq(oid("1.3.6.1.4.1.311.20.2.2")))),
                     extension("1.3.6.1.4.1.311.20.2", tlv(0x1E, "Machine".encode("utf-16-be"))))
    (OUT / "cert_enterprise_template_ca_version_policies.der").write_bytes(certificate(enterprise))

    # A CRL whose issuing distribution point names a URL and whose entry names
    # the certificate's issuer (an indirect CRL).
    ca = name(("2.5.4.3", "Zentrova Test CA"), ("2.5.4.10", "Zentrova Tests"))
    entry = seq(integer(0x1001), tlv(0x17, b"200615120000Z"),
                seq(extension("2.5.29.29", seq(ctx(4, name(("2.5.4.3", "Other CA")), True),
                                               uri("http://other-ca.example.com/")))))
    crl_tbs = seq(integer(1), seq(oid("1.2.840.113549.1.1.11"), NULL), ca, tlv(0x17, b"200601000000Z"),
                  tlv(0x17, b"491231000000Z"), seq(entry),
                  explicit(0, seq(extension("2.5.29.28", seq(explicit(0, ctx(0, uri("http://crl.example.com/p.crl"),
                                                                                   True)),
                                                               ctx(4, b"\xff")), critical=True))))
    crl = seq(crl_tbs, seq(oid("1.2.840.113549.1.1.11"), NULL), tlv(0x03, b"\x00" + bytes(32)))
    (OUT / "crl_issuing_distribution_point_entry_issuer.der").write_bytes(crl)


if __name__ == "__main__":
    main()
