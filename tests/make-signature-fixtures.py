#!/usr/bin/env python3
"""Signed messages with the signer details that openssl cms cannot write: fixed
signing times (with and without milliseconds), legacy counter-signatures,
RFC 3161 time-stamp tokens of both attribute kinds (with and without the
authority's name), nested signatures, a changed content, nesting deeper than the
viewer follows, a detached signature digesting its content three ways, and a signed executable with one changed byte.

Composed from the certificates and keys that make-fixtures.sh writes (run that
first); signatures come from openssl. File names state the one quirk a fixture
exists for."""
import hashlib
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from fixture_der import (NULL, attribute, explicit, generalized_time, integer, issuer_and_serial, name,  # noqa: E402
                         octets, oid, openssl, seq, set_of, tlv, utc_time)

OUT = pathlib.Path(__file__).parent / "fixtures"
CONTENT = (OUT / "content.txt").read_bytes()

OID_DATA = "1.2.840.113549.1.7.1"
OID_SIGNED_DATA = "1.2.840.113549.1.7.2"
OID_CONTENT_TYPE = "1.2.840.113549.1.9.3"
OID_MESSAGE_DIGEST = "1.2.840.113549.1.9.4"
OID_SIGNING_TIME = "1.2.840.113549.1.9.5"
OID_COUNTER_SIGNATURE = "1.2.840.113549.1.9.6"
OID_TST_INFO = "1.2.840.113549.1.9.16.1.4"
OID_SIGNING_CERTIFICATE = "1.2.840.113549.1.9.16.2.12"
OID_TIME_STAMP_TOKEN = "1.2.840.113549.1.9.16.2.14"
OID_CONTENT_TIME_STAMP = "1.2.840.113549.1.9.16.2.20"
OID_MS_TIME_STAMP_TOKEN = "1.3.6.1.4.1.311.3.3.1"
OID_NESTED_SIGNATURE = "1.3.6.1.4.1.311.2.4.1"

DIGESTS = {
    "sha256": ("2.16.840.1.101.3.4.2.1", hashlib.sha256),
    "sha384": ("2.16.840.1.101.3.4.2.2", hashlib.sha384),
    "sha512": ("2.16.840.1.101.3.4.2.3", hashlib.sha512),
}
ECDSA = {"sha256": "1.2.840.10045.4.3.2", "sha384": "1.2.840.10045.4.3.3", "sha512": "1.2.840.10045.4.3.4"}


class Signer:
    def __init__(self, cert_file, key_file, is_ec):
        self.cert = (OUT / cert_file).read_bytes()
        self.key = str(OUT / key_file)
        self.is_ec = is_ec

    def sign(self, data, md):
        return openssl("dgst", "-" + md, "-keyform", "DER", "-sign", self.key, data=data)

    def signature_algorithm(self, md):
        return seq(oid(ECDSA[md])) if self.is_ec else seq(oid("1.2.840.113549.1.1.1"), NULL)


RSA = Signer("cert_rsa2048.der", "key_rsa2048_pkcs8.der", False)
EC = Signer("cert_ec_p256.der", "key_ec_p256_pkcs8.der", True)
CA = (OUT / "ca_rsa2048.der").read_bytes()


def digest_algorithm(md):
    return seq(oid(DIGESTS[md][0]), NULL)


def signer_info(who, signed_over, md="sha256", content_type=OID_DATA, signing_time=None, signed=(), unsigned=(),
                key_identifier=None):
    """A SignerInfo whose signed attributes carry the digest of signed_over;
    content_type None leaves the content-type attribute out (counter-signatures);
    key_identifier names the certificate by it instead of issuer and serial."""
    attrs = []
    if content_type:
        attrs.append(attribute(OID_CONTENT_TYPE, oid(content_type)))
    if signing_time:
        attrs.append(attribute(OID_SIGNING_TIME, signing_time))
    attrs.append(attribute(OID_MESSAGE_DIGEST, octets(DIGESTS[md][1](signed_over).digest())))
    attrs.extend(signed)
    signed_attrs = set_of(*attrs)
    signature = who.sign(signed_attrs, md)
    sid = issuer_and_serial(who.cert) if key_identifier is None else tlv(0x80, key_identifier)
    fields = [integer(1 if key_identifier is None else 3), sid, digest_algorithm(md), b"\xA0" + signed_attrs[1:],
              who.signature_algorithm(md), octets(signature)]
    if unsigned:
        fields.append(tlv(0xA1, b"".join(unsigned)))
    return seq(*fields)


def signed_data(signers, certs, content=CONTENT, mds=("sha256",), content_type=OID_DATA):
    """A ContentInfo of signed data; content None makes a detached signature."""
    encapsulated = [oid(content_type)]
    if content is not None:
        encapsulated.append(explicit(0, octets(content)))
    body = seq(integer(1), set_of(*(digest_algorithm(md) for md in mds)), seq(*encapsulated),
               explicit(0, b"".join(certs)), tlv(0x31, b"".join(signers)))  # signers in the order given
    return seq(oid(OID_SIGNED_DATA), explicit(0, body))


def signature_value(signer):
    """The signature value of a SignerInfo built above (its sixth field)."""
    from fixture_der import children, read_tlv
    _, cs, ce, _ = read_tlv(signer, 0)
    tag, _, vs, ve, _ = children(signer, cs, ce)[5]
    assert tag == 0x04
    return signer[vs:ve]


def time_stamp_token(imprint, gen_time, authority_name, who=EC):
    """An RFC 3161 token over imprint (SHA-256), signed by who and carrying its
    certificate; the TSTInfo names the authority only when authority_name is set."""
    fields = [integer(1), oid("1.2.3.4.1"), seq(digest_algorithm("sha256"), octets(hashlib.sha256(imprint).digest())),
              integer(0x2A), generalized_time(gen_time)]
    if authority_name:
        fields.append(explicit(0, tlv(0xA4, name(("2.5.4.3", authority_name)))))
    tst_info = seq(*fields)
    ess_cert_id = seq(octets(hashlib.sha1(who.cert).digest()))
    signing_certificate = attribute(OID_SIGNING_CERTIFICATE, seq(seq(ess_cert_id)))
    token_signer = signer_info(who, tst_info, content_type=OID_TST_INFO, signing_time=utc_time("250316080000Z"),
                               signed=[signing_certificate])
    return signed_data([token_signer], [who.cert], content=tst_info, content_type=OID_TST_INFO)


def key_identifier_without_extension():
    from fixture_der import children, read_tlv
    version_one = Signer("cert_v1_no_extensions.der", "key_rsa2048_pkcs8.der", False)
    # The certificate's SubjectPublicKeyInfo (the seventh field of its TBS, the
    # version being absent) and its BIT STRING without the unused-bits byte.
    _, cs, ce, _ = read_tlv(version_one.cert, 0)
    tbs = children(version_one.cert, cs, ce)[0]
    spki = children(version_one.cert, tbs[2], tbs[3])[5]
    key = children(version_one.cert, spki[2], spki[3])[1]
    key_bits = version_one.cert[key[2] + 1:key[3]]
    signer = signer_info(version_one, CONTENT, signing_time=utc_time("250315102030Z"),
                         key_identifier=hashlib.sha1(key_bits).digest())
    return signed_data([signer], [version_one.cert, EC.cert])


def write(file_name, data):
    (OUT / file_name).write_bytes(data)


def main():
    # One signer, a whole-second signing time.
    one = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"))
    one_signer = signed_data([one], [RSA.cert, CA])
    write("sign_one_signer_signing_time.p7s", one_signer)

    # The same with one byte of the content changed: the signature no longer verifies.
    changed = bytearray(one_signer)
    at = changed.find(CONTENT)
    changed[at] ^= 0x01
    write("sign_changed_content.p7s", bytes(changed))

    # Three signers, RSA and EC; the first signing time has milliseconds.
    three = [signer_info(RSA, CONTENT, signing_time=generalized_time("20250315102030.123Z")),
             signer_info(EC, CONTENT, signing_time=utc_time("250315102031Z")),
             signer_info(RSA, CONTENT, md="sha384", signing_time=utc_time("250315102032Z"))]
    write("sign_three_signers_rsa_ec_ms.p7s", signed_data(three, [RSA.cert, EC.cert], mds=("sha256", "sha384")))

    # A legacy counter-signature by the EC certificate, which the message carries.
    first = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"))
    counter = signer_info(EC, signature_value(first), content_type=None, signing_time=utc_time("250316080000Z"))
    countersigned = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"),
                                unsigned=[attribute(OID_COUNTER_SIGNATURE, counter)])
    # The counter-signature covers the signature value, which is the same for the
    # same signed attributes only with a deterministic scheme (RSA PKCS #1 v1.5).
    assert signature_value(countersigned) == signature_value(first)
    write("sign_counter_signature.p7s", signed_data([countersigned], [RSA.cert, EC.cert]))

    # RFC 3161 tokens: the standard attribute naming the authority, with a content
    # time stamp among the signed attributes; the Microsoft attribute without the
    # name (found through the signing certificate's thumbprint). Only the tokens
    # carry the EC certificate.
    base = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"))
    named_token = time_stamp_token(signature_value(base), "20250316080000Z", "Zentrova Time Authority")
    content_token = time_stamp_token(CONTENT, "20250315101500.250Z", "Zentrova Time Authority")
    stamped = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"),
                          signed=[attribute(OID_CONTENT_TIME_STAMP, content_token)],
                          unsigned=[attribute(OID_TIME_STAMP_TOKEN, named_token)])
    write("sign_rfc3161_named_authority.p7s", signed_data([stamped], [RSA.cert]))
    unnamed_token = time_stamp_token(signature_value(base), "20250316080000Z", None)
    stamped = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"),
                          unsigned=[attribute(OID_MS_TIME_STAMP_TOKEN, unnamed_token)])
    write("sign_rfc3161_unnamed_authority.p7s", signed_data([stamped], [RSA.cert]))

    # Nested signatures: the first of two outer signers carries a nested
    # signature with two signers of its own (depth first: outer 1, nested 1,
    # nested 2, outer 2). Only the nested message carries the EC certificate;
    # it carries the RSA one again.
    nested = signed_data([signer_info(EC, CONTENT, signing_time=utc_time("250315102040Z")),
                          signer_info(RSA, CONTENT, md="sha512", signing_time=utc_time("250315102041Z"))],
                         [EC.cert, RSA.cert], mds=("sha256", "sha512"))
    carrier = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"),
                          unsigned=[attribute(OID_NESTED_SIGNATURE, nested)])
    second = signer_info(RSA, CONTENT, md="sha384", signing_time=utc_time("250315102050Z"))
    write("sign_nested_two_signers.p7s", signed_data([carrier, second], [RSA.cert], mds=("sha256", "sha384")))

    # A detached signature whose signers digest the content with three
    # algorithms: one pass over a large data file feeds them all.
    write("sign_detached_three_digests.p7s",
          signed_data([signer_info(RSA, CONTENT), signer_info(EC, CONTENT, md="sha384"),
                       signer_info(RSA, CONTENT, md="sha512")],
                      [RSA.cert, EC.cert], content=None, mds=("sha256", "sha384", "sha512")))

    # Nesting eight levels deep, each level one signer carrying the next level.
    inner = signed_data([signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"))], [RSA.cert])
    for level in range(7):
        inner = signed_data([signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"),
                                         unsigned=[attribute(OID_NESTED_SIGNATURE, inner)])], [RSA.cert])
    write("sign_nested_eight_levels.p7s", inner)

    # A signer named by key identifier whose certificate has no subject key
    # identifier extension: the SHA-1 of its key's bit string names it. The EC
    # certificate beside it is not the signer's.
    write("sign_key_identifier_certificate_without_extension.p7s", key_identifier_without_extension())

    # One RSA signer repeated byte for byte 130 times around one EC signer, and
    # the RSA certificate carried twice: every copy is its own signer and tab.
    # More signers than a window shows at once before the rest of its rows.
    repeated = signer_info(RSA, CONTENT, signing_time=utc_time("250315102030Z"))
    ec = signer_info(EC, CONTENT, signing_time=utc_time("250315102031Z"))
    write("sign_repeated_signers.p7s",
          signed_data([repeated] * 65 + [ec] + [repeated] * 65, [RSA.cert, EC.cert, RSA.cert]))

    # A signed executable with one byte of its code changed after signing.
    image = bytearray((OUT / "pe_signed.exe").read_bytes())
    image[0x200] ^= 0x01
    write("pe_signed_changed_byte.exe", bytes(image))


if __name__ == "__main__":
    main()
