#!/usr/bin/env python3
"""Writes a signed executable of about SIZE_MB megabytes for the file-hash
benchmark: one large code section, signed with the test fixtures' RSA key by
osslsigncode. The output is build output, never committed.

usage: make-large-signed-exe.py OUT.exe [SIZE_MB]"""
import pathlib
import struct
import subprocess
import sys
import tempfile

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures"


def align(value, to):
    return (value + to - 1) // to * to


def image(section_size):
    """A PE32+ image whose one section holds 'ret' and section_size bytes of filler."""
    raw = align(section_size, 0x200)
    virtual = align(section_size, 0x1000)
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, 0x40)
    coff = struct.pack("<HHIIIHH", 0x8664, 1, 0, 0, 0, 240, 0x22)
    optional = struct.pack("<HBBIIIII", 0x20B, 14, 0, raw, 0, 0, 0x1000, 0x1000)
    optional += struct.pack("<QIIHHHHHHIIIIHHQQQQII", 0x140000000, 0x1000, 0x200, 6, 0, 0, 0, 6, 0, 0,
                            0x1000 + virtual, 0x200, 0, 3, 0x8160, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    optional += bytes(16 * 8)
    section = b".text\0\0\0" + struct.pack("<IIIIIIHHI", section_size, 0x1000, raw, 0x200, 0, 0, 0, 0, 0x60000020)
    headers = bytes(dos) + b"PE\0\0" + coff + optional + section
    # Filler that does not compress to nothing: a repeating 4 KB pattern.
    pattern = bytes((i * 131 + 7) & 0xFF for i in range(4096))
    body = bytearray(b"\xC3") + (pattern * (raw // len(pattern) + 1))[:raw - 1]
    return headers.ljust(0x200, b"\0") + bytes(body)


def main():
    out = pathlib.Path(sys.argv[1])
    size_mb = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "unsigned.exe").write_bytes(image(size_mb * 1024 * 1024 - 0x400))
        subprocess.run(["openssl", "x509", "-inform", "DER", "-in", FIXTURES / "cert_rsa2048.der", "-out",
                        work / "cert.pem"], check=True)
        subprocess.run(["openssl", "pkey", "-inform", "DER", "-in", FIXTURES / "key_rsa2048_pkcs8.der", "-out",
                        work / "key.pem"], check=True)
        out.unlink(missing_ok=True)
        subprocess.run(["osslsigncode", "sign", "-certs", work / "cert.pem", "-key", work / "key.pem", "-h", "sha256",
                        "-in", work / "unsigned.exe", "-out", out], check=True, capture_output=True)


if __name__ == "__main__":
    main()
