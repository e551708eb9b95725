#!/usr/bin/env python3
"""DER and binary fixtures that the command-line tools cannot write on their own,
for make-fixtures.sh. Standard library only; signatures come from openssl."""
import base64
import hashlib
import pathlib
import struct
import subprocess
import sys


def tlv(tag, content):
    n = len(content)
    if n < 0x80:
        length = bytes([n])
    else:
        body = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(body)]) + body
    return bytes([tag]) + length + content


def seq(*items):
    return tlv(0x30, b"".join(items))


def set_of(*items):
    return tlv(0x31, b"".join(sorted(items)))


def oid(dotted):
    arcs = [int(a) for a in dotted.split(".")]
    out = bytearray()
    for value in [arcs[0] * 40 + arcs[1]] + arcs[2:]:
        chunk = [value & 0x7F]
        value >>= 7
        while value:
            chunk.append(0x80 | (value & 0x7F))
            value >>= 7
        out += bytes(reversed(chunk))
    return tlv(0x06, bytes(out))


def integer(value):
    body = value.to_bytes(max(1, (value.bit_length() + 8) // 8), "big")
    return tlv(0x02, body)


def octets(data):
    return tlv(0x04, data)


def explicit(number, content):
    return tlv(0xA0 | number, content)


NULL = b"\x05\x00"


def utc_time(text):
    return tlv(0x17, text.encode())


def generalized_time(text):
    return tlv(0x18, text.encode())


def attribute(dotted, *values):
    """An attribute with its values in the order given."""
    return seq(oid(dotted), tlv(0x31, b"".join(values)))


def validity():
    """Fixed dates far apart: from 2000 to the end of 2099."""
    return seq(utc_time("000101000000Z"), generalized_time("20991231235959Z"))


def certificate(tbs_fields):
    """A certificate of these to-be-signed fields with a signature of zero bytes,
    for what reads a certificate's fields and never its signature."""
    algorithm = seq(oid("1.2.840.113549.1.1.11"), NULL)
    return seq(seq(*tbs_fields), algorithm, tlv(0x03, b"\x00" + bytes(32)))


def openssl(*args, data=None):
    """openssl's standard output; data goes to its standard input."""
    return subprocess.run(["openssl", *args], input=data, check=True, capture_output=True).stdout


def pem(label, der):
    """PEM armour with 64-character lines."""
    body = base64.b64encode(der).decode()
    lines = [body[i:i + 64] for i in range(0, len(body), 64)]
    return f"-----BEGIN {label}-----\n" + "\n".join(lines) + f"\n-----END {label}-----\n"


def name(*pairs):
    """A Name of one UTF8String attribute per RDN: name(("2.5.4.3", "CN value"), ...)."""
    return seq(*(set_of(seq(oid(o), tlv(0x0C, v.encode()))) for o, v in pairs))


def read_tlv(data, pos):
    """(tag, content start, content end, element end) of the element at pos."""
    tag = data[pos]
    first = data[pos + 1]
    pos += 2
    if first < 0x80:
        length = first
    else:
        count = first & 0x7F
        length = int.from_bytes(data[pos:pos + count], "big")
        pos += count
    return tag, pos, pos + length, pos + length


def children(data, start, end):
    items = []
    while start < end:
        tag, cs, ce, ee = read_tlv(data, start)
        items.append((tag, start, cs, ce, ee))
        start = ee
    return items


def indefinite(der):
    """The element in BER with an indefinite length on every constructed element
    (the form streaming encoders write); primitive elements stay as they are."""
    tag, cs, ce, ee = read_tlv(der, 0)
    if ee != len(der):
        raise ValueError("one element expected")
    if not tag & 0x20:
        return der
    return bytes([tag, 0x80]) + b"".join(indefinite(der[s:e]) for _, s, _, _, e in children(der, cs, ce)) + b"\0\0"


def issuer_and_serial(cert):
    _, cs, ce, _ = read_tlv(cert, 0)
    tbs = children(cert, cs, ce)[0]
    fields = children(cert, tbs[2], tbs[3])
    if fields[0][0] == 0xA0:
        fields = fields[1:]
    serial = cert[fields[0][1]:fields[0][4]]
    issuer = cert[fields[2][1]:fields[2][4]]
    return seq(issuer, serial)


def pem_to_der(path):
    return subprocess.run(["openssl", "x509", "-in", path, "-outform", "DER"], check=True,
                          capture_output=True).stdout


def ctl_content():
    name_value = seq(tlv(0x1E, "File".encode("utf-16-be")), integer(0x10010001),
                     octets("tiny.exe\0".encode("utf-16-le")))
    member_attrs = set_of(seq(oid("1.3.6.1.4.1.311.12.2.1"), set_of(name_value)))
    subjects = seq(
        seq(octets(hashlib.sha1(b"member one").digest()), member_attrs),
        seq(octets(hashlib.sha1(b"member two").digest())),
    )
    extensions = explicit(0, seq(seq(oid("1.3.6.1.4.1.311.12.2.2"), octets(octets(b"catalog")))))
    return seq(
        seq(oid("1.3.6.1.5.5.7.3.3"), oid("1.3.6.1.4.1.311.10.3.1")),  # two subject usages
        octets(b"ZentrovaList"),
        integer(0x0201),
        tlv(0x17, b"200101000000Z"),
        seq(oid("1.3.14.3.2.26"), NULL),
        subjects,
        extensions,
    )


def ctl_pkcs7(content_path, cert_path, key_path, ca_path):
    """A trust list signed in the PKCS #7 layout: the list inline, not in an OCTET STRING.
    The digest covers the list's content octets without its tag and length."""
    ctl = pathlib.Path(content_path).read_bytes()
    _, cs, _, _ = read_tlv(ctl, 0)
    digest = hashlib.sha256(ctl[cs:]).digest()
    attrs = [seq(oid("1.2.840.113549.1.9.3"), set_of(oid("1.3.6.1.4.1.311.10.1"))),
             seq(oid("1.2.840.113549.1.9.4"), set_of(octets(digest)))]
    signed_attrs = set_of(*attrs)
    signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key_path], input=signed_attrs,
                               check=True, capture_output=True).stdout
    cert = pem_to_der(cert_path)
    ca = pem_to_der(ca_path)
    sha256 = seq(oid("2.16.840.1.101.3.4.2.1"), NULL)
    signer = seq(integer(1), issuer_and_serial(cert), sha256, b"\xA0" + signed_attrs[1:],
                 seq(oid("1.2.840.113549.1.1.1"), NULL), octets(signature))
    signed_data = seq(integer(1), set_of(sha256), seq(oid("1.3.6.1.4.1.311.10.1"), explicit(0, ctl)),
                      explicit(0, cert + ca), set_of(signer))
    sys.stdout.buffer.write(seq(oid("1.2.840.113549.1.7.2"), explicit(0, signed_data)))


def crl_v1(ca_cert_path, ca_key_path, out_path):
    """A version 1 list as old issuers write it: no version field, no next update, no
    extensions anywhere, and a GeneralizedTime (a year past 2049) for one revocation."""
    ca = pem_to_der(ca_cert_path)
    _, cs, ce, _ = read_tlv(ca, 0)
    tbs = children(ca, cs, ce)[0]
    fields = children(ca, tbs[2], tbs[3])
    if fields[0][0] == 0xA0:
        fields = fields[1:]
    subject = ca[fields[4][1]:fields[4][4]]
    sha256_rsa = seq(oid("1.2.840.113549.1.1.11"), NULL)
    entries = seq(seq(integer(0x0102), tlv(0x17, b"150301101010Z")),
                  seq(integer(0x7F00AA), tlv(0x18, b"20510704083000Z")))
    tbs_list = seq(sha256_rsa, subject, tlv(0x17, b"150101000000Z"), entries)
    signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", ca_key_path], input=tbs_list,
                               check=True, capture_output=True).stdout
    pathlib.Path(out_path).write_bytes(seq(tbs_list, sha256_rsa, tlv(0x03, b"\0" + signature)))


def store(out_path, *items):
    """A serialized store as the platform saves it: header, then per item its
    properties (SHA-1 hash, friendly name) before the item element, then an end element."""
    def element(prop, data):
        return struct.pack("<III", prop, 0x00010001 if prop in (32, 33, 34) else 1, len(data)) + data
    out = struct.pack("<II", 0, 0x54524543)
    for item in items:
        if item.startswith("crl:"):
            out += element(33, pathlib.Path(item[4:]).read_bytes())
            continue
        path, _, name = item.partition("=")
        der = pathlib.Path(path).read_bytes()
        out += element(3, hashlib.sha1(der).digest())
        if name:
            out += element(11, (name + "\0").encode("utf-16-le"))
        out += element(32, der)
    out += struct.pack("<III", 0, 0, 0)
    pathlib.Path(out_path).write_bytes(out)


def pe_image(section, virtual_size):
    """A PE32+ image of headers and one code section: section is its raw bytes (a
    multiple of 0x200), virtual_size the size the section declares."""
    raw = len(section)
    virtual = (virtual_size + 0xFFF) // 0x1000 * 0x1000
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, 0x40)
    coff = struct.pack("<HHIIIHH", 0x8664, 1, 0, 0, 0, 240, 0x22)
    optional = struct.pack("<HBBIIIII", 0x20B, 14, 0, raw, 0, 0, 0x1000, 0x1000)
    optional += struct.pack("<QIIHHHHHHIIIIHHQQQQII", 0x140000000, 0x1000, 0x200, 6, 0, 0, 0, 6, 0, 0,
                            0x1000 + virtual, 0x200, 0, 3, 0x8160, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    optional += bytes(16 * 8)
    header = b".text\0\0\0" + struct.pack("<IIIIIIHHI", virtual_size, 0x1000, raw, 0x200, 0, 0, 0, 0, 0x60000020)
    headers = bytes(dos) + b"PE\0\0" + coff + optional + header
    return headers.ljust(0x200, b"\0") + section


def pe(out_path):
    """The smallest PE32+ image that signing tools accept: headers and one section holding 'ret'."""
    pathlib.Path(out_path).write_bytes(pe_image(b"\xC3".ljust(0x200, b"\0"), 0x10))


def pbmac1(in_path, password, out_path):
    """The same bundle with its MAC replaced by PBMAC1 (PBKDF2-SHA256 key, HMAC-SHA256),
    which OpenSSL 3.0 cannot write. PBKDF2 takes the password as UTF-8."""
    import hmac
    pfx = pathlib.Path(in_path).read_bytes()
    _, cs, ce, _ = read_tlv(pfx, 0)
    version, auth_safe = children(pfx, cs, ce)[:2]
    _, ai_cs, ai_ce, _ = read_tlv(pfx, auth_safe[1])
    explicit_content = children(pfx, ai_cs, ai_ce)[1]
    octet = children(pfx, explicit_content[2], explicit_content[3])[0]
    data = pfx[octet[2]:octet[3]]
    salt = hashlib.sha256(b"pbmac1 salt").digest()[:16]
    iterations = 2048
    key = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, iterations, 32)
    mac = hmac.new(key, data, hashlib.sha256).digest()
    hmac_sha256 = seq(oid("1.2.840.113549.2.9"), NULL)
    kdf = seq(oid("1.2.840.113549.1.5.12"), seq(octets(salt), integer(iterations), integer(32), hmac_sha256))
    algorithm = seq(oid("1.2.840.113549.1.5.14"), seq(kdf, hmac_sha256))
    mac_data = seq(seq(algorithm, octets(mac)), octets(b"NOT USED"), integer(1))
    pathlib.Path(out_path).write_bytes(seq(pfx[version[1]:version[4]], pfx[auth_safe[1]:auth_safe[4]], mac_data))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "ctl-content":
        sys.stdout.buffer.write(ctl_content())
    elif command == "ctl-pkcs7":
        ctl_pkcs7(*args)
    elif command == "crl-v1":
        crl_v1(*args)
    elif command == "store":
        store(*args)
    elif command == "pbmac1":
        pbmac1(*args)
    elif command == "pe":
        pe(*args)
    else:
        sys.exit(f"unknown command {command}")
