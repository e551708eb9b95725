#!/usr/bin/env python3
"""Fixtures for the loader and the certificate document, composed from the
fixtures that make-fixtures.sh writes (run that first) and from DER built here.
File names state the one quirk a fixture exists for.

Certificates built here carry a signature of zero bytes: nothing reads them for
their signature, only for their fields."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import (NULL, attribute, certificate, explicit, indefinite, integer, name, octets, oid, openssl,  # noqa: E402
                         pem, seq, store, tlv, validity)

OUT = pathlib.Path(__file__).parent / "fixtures"




def public_key():
    """The subject public key of the RSA fixture certificate's key file."""
    return (OUT / "pubkey_rsa2048.der").read_bytes()


def main():
    cert_pem = (OUT / "cert_rsa2048.pem").read_text()
    crl_der = (OUT / "crl_two_entries_reason.der").read_bytes()
    key_der = public_key()
    algorithm = seq(oid("1.2.840.113549.1.1.11"), NULL)
    ca = name(("2.5.4.3", "Zentrova Test CA"), ("2.5.4.10", "Zentrova Tests"))

    # Every PEM block of a file becomes a document; text around the blocks is ignored.
    (OUT / "pem_bundle_cert_crl_pubkey.pem").write_text(
        "Bundle made for the loader tests.\n" + cert_pem + pem("X509 CRL", crl_der) +
        pem("PUBLIC KEY", key_der) + "trailing text\n")

    # The end line need not match the begin line.
    cert_body = cert_pem.replace("-----END CERTIFICATE-----", "-----END PUBLIC KEY-----")
    (OUT / "pem_certificate_closed_by_end_public_key.pem").write_text(cert_body)

    # A trusted certificate (openssl x509 -trustout): the certificate, then its trust settings.
    trusted = openssl("x509", "-in", str(OUT / "cert_rsa2048.pem"), "-trustout", "-addtrust", "serverAuth",
                      "-setalias", "Zentrova trusted")
    (OUT / "pem_trusted_certificate.pem").write_bytes(trusted)

    # End lines without a begin line: the lines before the first begin line are
    # a certificate.
    body = cert_pem.replace("-----BEGIN CERTIFICATE-----\n", "")
    (OUT / "pem_end_line_without_begin_line.pem").write_text(body)

    # Objects followed by other bytes (a line break, padding to a block size, a
    # second object): each opens with its first object.
    def zero_padded(data, block=512):
        return data + bytes(block - len(data) % block)
    fixture = {f: (OUT / f).read_bytes() for f in ("cert_rsa2048.der", "ca_rsa2048.der",
               "req_rsa2048_extension_request.der", "key_rsa2048_pkcs8.der", "signed_rsa_attached.p7s",
               "signed_ber_indefinite.p7s")}
    followed = {
        "cert_rsa2048_then_crlf.der": fixture["cert_rsa2048.der"] + b"\r\n",
        "cert_rsa2048_then_second_certificate.der": fixture["cert_rsa2048.der"] + fixture["ca_rsa2048.der"],
        "crl_two_entries_zero_padded.der": zero_padded(crl_der),
        "req_rsa2048_then_crlf.der": fixture["req_rsa2048_extension_request.der"] + b"\r\n",
        "key_rsa2048_pkcs8_zero_padded.der": zero_padded(fixture["key_rsa2048_pkcs8.der"]),
        "pubkey_rsa2048_then_crlf.der": key_der + b"\r\n",
        "signed_rsa_attached_then_crlf.p7s": fixture["signed_rsa_attached.p7s"] + b"\r\n",
        "signed_ber_indefinite_then_second_object.p7s": fixture["signed_ber_indefinite.p7s"] + fixture["cert_rsa2048.der"],
    }
    for file, data in followed.items():
        (OUT / file).write_bytes(data)

    # Base64 messages behind a comment in Latin-1 and in UTF-16: bytes that are
    # not Base64 outside the block leave the file text.
    comment = "Signiert von J\u00fcrgen M\u00fcller, \u00a9 2024\r\n"
    (OUT / "signed_rsa_attached_latin1_comment.pem").write_bytes(
        (comment + pem("PKCS7", fixture["signed_rsa_attached.p7s"])).encode("latin-1"))
    (OUT / "ctl_cms_layout_latin1_comment.pem").write_bytes(
        (comment + pem("PKCS7", (OUT / "ctl_cms_layout.stl").read_bytes())).encode("latin-1"))
    (OUT / "signed_rsa_attached_utf16_comment.pem").write_bytes(
        b"\xff\xfe" + (comment + pem("PKCS7", fixture["signed_rsa_attached.p7s"])).encode("utf-16-le"))

    # A self-signed certificate with indefinite lengths throughout, its signature
    # made over the to-be-signed part as it is encoded here (in BER), which is
    # what the platform hashes when it checks the signature.
    ber_name = name(("2.5.4.3", "BER Indefinite Lengths"), ("2.5.4.10", "Zentrova Tests"))
    basic_constraints = explicit(3, seq(seq(oid("2.5.29.19"), tlv(0x01, b"\xff"), octets(seq(tlv(0x01, b"\xff"))))))
    ber_tbs = indefinite(seq(explicit(0, integer(2)), integer(0x2005), algorithm, ber_name, validity(), ber_name,
                             key_der, basic_constraints))
    ber_signature = openssl("dgst", "-sha256", "-sign", str(OUT / "key_rsa2048_pkcs8.der"), "-keyform", "DER",
                            data=ber_tbs)
    (OUT / "cert_ber_indefinite_self_signed.der").write_bytes(
        b"\x30\x80" + ber_tbs + indefinite(algorithm) + tlv(0x03, b"\0" + ber_signature) + b"\0\0")

    # Version 2 with both unique identifiers (and, as version 2 has none, no extensions).
    v2 = certificate([explicit(0, integer(1)), integer(0x2001), algorithm, ca, validity(),
                      name(("2.5.4.3", "Unique ID Holder")), key_der,
                      tlv(0x81, b"\x00\xA1\xB2\xC3"), tlv(0x82, b"\x04\xD4\xE5\xF0")])
    (OUT / "cert_v2_unique_ids.der").write_bytes(v2)

    # Issuer and subject names alike, although another key signed it.
    same = certificate([explicit(0, integer(2)), integer(0x2002), algorithm, ca, validity(), ca, key_der])
    (OUT / "cert_same_names_other_signer.der").write_bytes(same)

    # An extension that no formatter knows: the value falls back to our own dump.
    opaque = bytes(range(0x10, 0x24))
    extensions = explicit(3, seq(seq(oid("1.3.6.1.4.1.99999.1"), octets(octets(opaque)))))
    odd = certificate([explicit(0, integer(2)), integer(0x2003), algorithm, ca, validity(),
                       name(("2.5.4.10", "Only An Organization")), key_der, extensions])
    (OUT / "cert_unformattable_extension_no_cn.der").write_bytes(odd)

    # A certificate without common name or organization: its serial is the tab's caption.
    nameless = certificate([explicit(0, integer(2)), integer(0x2004), algorithm, name(("2.5.4.6", "DE")),
                            validity(), name(("2.5.4.6", "DE")), key_der])
    (OUT / "cert_no_cn_no_o.der").write_bytes(nameless)

    # A serialized store that holds CRLs only: nothing to show.
    store(str(OUT / "store_only_crls.sst"), "crl:" + str(OUT / "crl_two_entries_reason.der"))

    # A version field that X.509 does not define (7): shown as it stands.
    seven = certificate([explicit(0, integer(7)), integer(0x2006), algorithm, ca, validity(),
                         name(("2.5.4.3", "Version Field Seven")), key_der])
    (OUT / "cert_version_field_7.der").write_bytes(seven)

    # A request whose challenge password attribute holds a value with a tag
    # number in the multi-byte form ([APPLICATION 32], empty), signed over the
    # bytes as they stand.
    odd_value = b"\x7f\x20\x00"
    request_info = seq(integer(0), name(("2.5.4.3", "Multi-byte Tag Attribute")), key_der,
                       tlv(0xA0, attribute("1.2.840.113549.1.9.7", odd_value)))
    request_signature = openssl("dgst", "-sha256", "-sign", str(OUT / "key_rsa2048_pkcs8.der"), "-keyform", "DER",
                                data=request_info)
    (OUT / "req_attribute_value_multi_byte_tag.der").write_bytes(
        seq(request_info, algorithm, tlv(0x03, b"\0" + request_signature)))

    # Labels other tools write: each block opens as what its bytes are, a key
    # as its label says.
    cert_der = fixture["cert_rsa2048.der"]
    ca_der = fixture["ca_rsa2048.der"]
    request_der = fixture["req_rsa2048_extension_request.der"]
    certs_only = (OUT / "certs_only_with_crl.p7b").read_bytes()
    labelled = {
        "pem_x509_certificate_label.pem": pem("X509 CERTIFICATE", cert_der),
        "pem_x_509_certificate_label.pem": pem("X.509 CERTIFICATE", cert_der),
        "pem_x509_crl_label.pem": pem("X509 CRL", crl_der),
        "pem_crl_label.pem": pem("CRL", crl_der),
        "pem_pkcs7_signed_data_label.pem": pem("PKCS #7 SIGNED DATA", fixture["signed_rsa_attached.p7s"]),
        "pem_pkcs7_label_certificates_only.pem": pem("PKCS7", certs_only),
    }
    for file, text in labelled.items():
        (OUT / file).write_text(text)

    # Every label in one file, in an order that puts a signed message without
    # certificates before its signer's certificate.
    trusted_ca = openssl("x509", "-inform", "DER", "-in", str(OUT / "ca_rsa2048.der"), "-trustout",
                         "-addtrust", "clientAuth", "-setalias", "Zentrova trusted CA").decode()
    (OUT / "pem_every_label.pem").write_text(
        "Blocks under every label other tools write.\n" +
        pem("X509 CERTIFICATE", ca_der) + pem("CRL", crl_der) + pem("NEW CERTIFICATE REQUEST", request_der) +
        pem("PKCS7", (OUT / "signed_without_certificates.p7s").read_bytes()) + pem("CMS", certs_only) +
        pem("PKCS #7 SIGNED DATA", (OUT / "ctl_cms_layout.stl").read_bytes()) +
        pem("PRIVATE KEY", fixture["key_rsa2048_pkcs8.der"]) +
        pem("RSA PRIVATE KEY", (OUT / "key_rsa2048_pkcs1.der").read_bytes()) + pem("PUBLIC KEY", key_der) +
        trusted_ca + pem("CERTIFICATE REQUEST", request_der) + pem("X509 CRL", crl_der) +
        pem("CERTIFICATE", cert_der))


if __name__ == "__main__":
    main()
