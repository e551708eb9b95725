#!/usr/bin/env python3
"""Writes a detached signature beside a data file of SIZE_GB gigabytes for the
detached-signature benchmark: the data file is sparse (zeros that take no disk
space), the signature is made by openssl cms with the test fixtures' RSA key
over the whole file, and a copy of the signature with no data file beside it
serves as the signature alone. The output is build output, never committed.

usage: make-large-detached.py FOLDER [SIZE_GB]
writes FOLDER/image.iso, FOLDER/image.iso.p7s and FOLDER/alone.iso.p7s"""
import pathlib
import shutil
import subprocess
import sys

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures"


def main():
    folder = pathlib.Path(sys.argv[1])
    size_gb = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    folder.mkdir(parents=True, exist_ok=True)
    data = folder / "image.iso"
    with open(data, "wb") as out:
        out.truncate(size_gb << 30)
    signature = folder / "image.iso.p7s"
    subprocess.run(["openssl", "cms", "-sign", "-binary", "-md", "sha256", "-in", str(data),
                    "-signer", str(FIXTURES / "cert_rsa2048.der"), "-inkey", str(FIXTURES / "key_rsa2048_pkcs8.der"),
                    "-outform", "DER", "-out", str(signature)], check=True)
    shutil.copyfile(signature, folder / "alone.iso.p7s")


if __name__ == "__main__":
    main()
