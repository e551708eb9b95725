#!/usr/bin/env python3
"""Writes a signed executable of about SIZE_MB megabytes for the file-hash
benchmark: one large code section, signed with the test fixtures' RSA key by
osslsigncode. The output is build output, never committed.

usage: make-large-signed-exe.py OUT.exe [SIZE_MB]"""
import pathlib
import subprocess
import sys
import tempfile

TESTS = pathlib.Path(__file__).resolve().parent.parent / "tests"
FIXTURES = TESTS / "fixtures"
sys.path.insert(0, str(TESTS))
from fixture_der import pe_image  # noqa: E402


def image(section_size):
    """A PE32+ image whose one section holds 'ret' and section_size bytes of filler."""
    raw = (section_size + 0x1FF) // 0x200 * 0x200
    # Filler that does not compress to nothing: a repeating 4 KB pattern.
    pattern = bytes((i * 131 + 7) & 0xFF for i in range(4096))
    body = b"\xC3" + (pattern * (raw // len(pattern) + 1))[:raw - 1]
    return pe_image(body, section_size)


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
