#!/usr/bin/env python3
"""The conformance checker against dumps made beforehand: good.jsonl shows four
files (a certificate with names of every kind, one with timestamps, access,
usages, constraints, policies and key identifiers, a CRL, a request) as they
are to be shown; bad.jsonl is the same with one fault per check."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "conform.py")

try:
    import cryptography_vectors

    VECTORS = os.path.dirname(cryptography_vectors.__file__)
except ImportError:
    VECTORS = None

FILES = [
    "x509/custom/san_email_dns_ip_dirname_uri.pem",
    "x509/cryptography-scts.pem",
    "x509/custom/crl_ian_aia_aki.pem",
    "x509/requests/san_rsa_sha1.pem",
]


def conform(dump_name):
    """(exit code, output) of a run over FILES with the named dump."""
    with open(os.path.join(HERE, dump_name), encoding="utf-8") as stream:
        text = stream.read().replace("VECTORS/", VECTORS + "/")
    with tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False) as dump:
        dump.write(text)
    try:
        proc = subprocess.run(
            [sys.executable, SCRIPT, "--dump-json", "x64=" + dump.name] + [os.path.join(VECTORS, f) for f in FILES],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        os.unlink(dump.name)
    return proc.returncode, proc.stdout


@unittest.skipIf(VECTORS is None, "python3-cryptography-vectors is not installed")
class ConformTest(unittest.TestCase):
    def test_the_texts_as_they_are_to_be_shown_pass(self):
        code, out = conform("good.jsonl")
        self.assertIn("x64: 4 objects compared, 0 mismatches", out)
        self.assertEqual(code, 0, out)

    def test_each_fault_is_one_mismatch_of_its_check(self):
        code, out = conform("bad.jsonl")
        self.assertEqual(code, 1, out)
        found = {}
        for line in out.splitlines():
            match = re.match(r"x64 ([a-z-]+): (\S+) ", line)
            if match:
                found.setdefault(match.group(1), set()).add(os.path.basename(match.group(2)))
        self.assertEqual(found, {
            "san": {"san_email_dns_ip_dirname_uri.pem"},
            "sct": {"cryptography-scts.pem"},
            "aki": {"cryptography-scts.pem"},
            "key-usage": {"cryptography-scts.pem"},
            "aia": {"cryptography-scts.pem"},
            "eku": {"cryptography-scts.pem"},
            "basic-constraints": {"cryptography-scts.pem"},
            "policies": {"cryptography-scts.pem"},
            "extension-missing": {"cryptography-scts.pem"},
            "crl-entries": {"crl_ian_aia_aki.pem"},
            "empty-extension": {"crl_ian_aia_aki.pem"},
            "ian": {"crl_ian_aia_aki.pem"},
            "no-tab": {"san_rsa_sha1.pem"},
        }, out)
        # Only the changed timestamp, the dropped IP address and directory name.
        self.assertIn('times not shown: "26.09.2018 20:56:33.904 UTC"', out)
        self.assertIn('not shown: "IP Address=ff::"', out)
        self.assertIn('1 "Directory Address:" | shown 0', out)


if __name__ == "__main__":
    unittest.main()
