#!/usr/bin/env python3
"""Conformance run: every certificate, CRL and request of a corpus, as the dump
command shows it, against an independent parse by python3-cryptography.

The fixtures' own tests compare the program with what the fixtures were made to
hold; this compares it with a parser that knows nothing of it. Each mismatch is
one line; the run exits non-zero on any.

    conform.py --dump x64=PATH/zdump64.exe --dump x86=PATH/zdump32.exe PATH...
    conform.py --dump-json x64=FILE.jsonl PATH...   (dump output made earlier)

A PATH is a file (a PEM file may hold many objects) or a folder (walked).
"""

import argparse
import base64
import collections
import datetime
import json
import os
import re
import subprocess
import sys
import threading
import time
import warnings

from cryptography import x509
from cryptography.hazmat.primitives import hashes
from cryptography.x509.oid import ExtensionOID

OID_SCT_LIST = "1.3.6.1.4.1.11129.2.4.2"
OID_EXTENSION_REQUEST = "1.2.840.113549.1.9.14"

# The labels of an alternative name's one-line entries.
NAME_LABELS = ("DNS Name=", "RFC822 Name=", "URL=", "IP Address=", "Registered ID=")

KEY_USAGE_BITS = (
    ("digital_signature", ("Digital Signature",)),
    ("content_commitment", ("Non-Repudiation",)),
    ("key_encipherment", ("Key Encipherment",)),
    ("data_encipherment", ("Data Encipherment",)),
    ("key_agreement", ("Key Agreement",)),
    ("key_cert_sign", ("Certificate Signing",)),
    ("crl_sign", ("Off-line CRL Signing", "CRL Signing")),
    ("encipher_only", ("Encipher Only",)),
    ("decipher_only", ("Decipher Only",)),
)

PEM_BLOCK = re.compile(rb"-----BEGIN ([A-Z0-9 ]+)-----(.*?)-----END \1-----", re.S)
PEM_KINDS = {
    b"CERTIFICATE": "cert",
    b"X509 CERTIFICATE": "cert",
    b"TRUSTED CERTIFICATE": "cert",  # the certificate, then OpenSSL's trust settings
    b"X509 CRL": "crl",
    b"CERTIFICATE REQUEST": "csr",
    b"NEW CERTIFICATE REQUEST": "csr",
}
TAB_KINDS = {"cert": "dtCert", "crl": "dtCRL", "csr": "dtCSR"}
LOADERS = {
    "cert": x509.load_der_x509_certificate,
    "crl": x509.load_der_x509_crl,
    "csr": x509.load_der_x509_csr,
}
OID_AT_END = re.compile(r"^(.*?)\s*\[(\d+(?:\.\d+)+)\]$")
DOTTED = re.compile(r"^\d+(?:\.\d+)+$")


# ---------------------------------------------------------------- the corpus


def walk(paths):
    files = []
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, names in os.walk(path):
                dirs.sort()
                files.extend(os.path.join(folder, n) for n in sorted(names))
        elif os.path.isfile(path):
            files.append(path)
        else:
            print(f"conform: no such file or folder: {path}", file=sys.stderr)
    return files


def first_tlv(data):
    """The first DER element of data (a file may end in a line break)."""
    if len(data) < 2:
        return data
    length = data[1]
    start = 2
    if length & 0x80:
        count = length & 0x7F
        if count == 0 or count > 4 or len(data) < 2 + count:
            return data
        length = int.from_bytes(data[2 : 2 + count], "big")
        start += count
    return data[: start + length]


def revoked_entry(entry):
    """A revoked certificate as the dump's entries give it: serial, date, extensions."""
    date = getattr(entry, "revocation_date_utc", None) or entry.revocation_date
    text = date.strftime("%Y-%m-%dT%H:%M:%S") + ".%03d" % (date.microsecond // 1000)
    try:
        extensions = len(list(entry.extensions))
    except Exception:  # python's own limits: left unchecked
        extensions = None
    return entry.serial_number, text, extensions


class Expected:
    """One object of a file as python3-cryptography reads it."""

    def __init__(self, kind, position, obj):
        self.kind = kind
        self.position = position  # among the file's objects of its kind
        self.obj = obj
        self.sha1 = None
        if kind != "csr":
            self.sha1 = obj.fingerprint(hashes.SHA1()).hex()
        try:
            self.extensions = list(obj.extensions)
        except Exception:  # python's own limits (duplicates, malformed values)
            self.extensions = None
        self.entries = None
        self.revoked = None  # [(serial, UTC date text, extension count or None)]
        if kind == "crl":
            try:
                self.revoked = [revoked_entry(entry) for entry in obj]
                self.entries = len(self.revoked)
            except Exception:
                pass

    def label(self):
        return f"{self.kind} #{self.position + 1}" + (f" (sha1 {self.sha1})" if self.sha1 else "")


def parse_objects(data):
    """(objects, blocks python could not read)."""
    found, unreadable = [], 0
    counts = collections.Counter()
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):  # a PEM text in UTF-16
        data = data.decode("utf-16", "replace").encode("utf-8")
    if b"-----BEGIN " in data:
        for match in PEM_BLOCK.finditer(data):
            kind = PEM_KINDS.get(match.group(1))
            if not kind:
                continue
            body = b"".join(line for line in match.group(2).split(b"\n") if b":" not in line)
            try:
                obj = LOADERS[kind](first_tlv(base64.b64decode(body)))
            except Exception:  # anything python3-cryptography rejects
                unreadable += 1
                continue
            found.append(Expected(kind, counts[kind], obj))
            counts[kind] += 1
        return found, unreadable
    der = first_tlv(data)
    for kind in ("cert", "crl", "csr"):
        try:
            return [Expected(kind, 0, LOADERS[kind](der))], 0
        except Exception:  # not this kind, or a form python rejects
            continue
    return [], 0


# ----------------------------------------------------------------- the dumps


def windows_path(path):
    return "Z:" + os.path.abspath(path)


def run_dump(exe, files, timeout):
    """{file: parsed JSON} of the files the dump finished. Wine reports an
    unhandled exception on the error stream and then waits on its debugger
    for minutes: that report ends the call at once, as the timeout ends a
    hang; the files after it are left out."""
    proc = subprocess.Popen(
        ["wine", exe, "--json", "--entries"] + [windows_path(f) for f in files],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)

    def watch_errors():
        for line in proc.stderr:
            if b"Unhandled" in line:
                proc.kill()

    watcher = threading.Thread(target=watch_errors, daemon=True)
    watcher.start()
    timer = threading.Timer(timeout, proc.kill)
    timer.start()
    try:
        out = proc.stdout.read()
        proc.wait()
    finally:
        timer.cancel()
    done = {}
    by_name = {windows_path(f): f for f in files}
    for line in out.decode("utf-8", "replace").splitlines():
        try:
            record = json.loads(line)
        except ValueError:
            continue
        name = by_name.get(record.get("file"))
        if name is not None:
            done[name] = record
    return done


def dump_all(exe, files, batch, crashed):
    """Batches of files in one dump call each. The dump takes its files in
    order, so when a call stops early (a crash, or a hang cut by the timeout)
    the first file without an answer is where it stopped: that file is
    recorded in crashed ({file: what happened}) and tried alone, and the rest
    of the batch goes on in a new call."""
    results = {}
    for start in range(0, len(files), batch):
        pending = files[start : start + batch]
        while pending:
            got = run_dump(exe, pending, timeout=30 + len(pending) // 2)
            results.update(got)
            missing = [f for f in pending if f not in got]
            if not missing:
                break
            alone = run_dump(exe, missing[:1], timeout=60)
            results.update(alone)
            after = f" (after {os.path.basename(pending[pending.index(missing[0]) - 1])})" if missing[0] != pending[0] else ""
            crashed[missing[0]] = (f"the dump of a batch stopped at this file{after}; alone it "
                                   + ("passes" if missing[0] in alone else "stops too"))
            pending = missing[1:]
    return results


def load_dump_json(path):
    results = {}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            line = line.strip()
            if line:
                record = json.loads(line)
                results[record["file"]] = record
    return results


# ------------------------------------------------------------- text helpers


def lines_of(text):
    return [line.strip() for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n")]


def hex_only(text):
    return re.sub(r"\s+", "", text).lower()


def short_list(items, limit=6):
    items = list(items)
    if not items:
        return "(none)"
    shown = ", ".join(f'"{i}"' for i in items[:limit])
    return shown + (f" ... ({len(items) - limit} more)" if len(items) > limit else "")


def compare_multisets(expected, shown):
    """None when equal, else (expected not shown, shown not expected)."""
    e, s = collections.Counter(expected), collections.Counter(shown)
    if e == s:
        return None
    return sorted((e - s).elements()), sorted((s - e).elements())


# ---------------------------------------------------------- extension checks


def general_names(names):
    """(one-line entries, directory names, other names) as the text shows them."""
    lines, directories, others = [], 0, 0
    for name in names:
        if isinstance(name, x509.DNSName):
            lines.append("DNS Name=" + name.value)
        elif isinstance(name, x509.RFC822Name):
            lines.append("RFC822 Name=" + name.value)
        elif isinstance(name, x509.UniformResourceIdentifier):
            lines.append("URL=" + name.value)
        elif isinstance(name, x509.IPAddress):
            lines.append("IP Address=" + str(name.value))
        elif isinstance(name, x509.RegisteredID):
            lines.append("Registered ID=" + name.value.dotted_string)
        elif isinstance(name, x509.DirectoryName):
            directories += 1
        elif isinstance(name, x509.OtherName):
            others += 1
    return lines, directories, others


def check_alt_names(value, text, report):
    lines, directories, others = general_names(value)
    shown = lines_of(text)
    shown_entries = [line for line in shown if line.startswith(NAME_LABELS)]
    diff = compare_multisets(lines, shown_entries)
    if diff:
        report(f"{len(lines)} entries, not shown: {short_list(diff[0])}",
               f"{len(shown_entries)} entries, not expected: {short_list(diff[1])}")
    for label, count in (("Directory Address:", directories), ("Other Name:", others)):
        seen = sum(1 for line in shown if line == label)
        if seen != count:
            report(f'{count} "{label}"', f'{seen} "{label}"')


def uri_set(names):
    return {n.value for n in names or () if isinstance(n, x509.UniformResourceIdentifier)}


def shown_urls(text):
    return {line[4:] for line in lines_of(text) if line.startswith("URL=")}


def check_urls(expected, text, report):
    shown = shown_urls(text)
    if expected != shown:
        report(f"URLs {short_list(sorted(expected))}",
               f"URLs {short_list(sorted(shown))}; not expected: {short_list(sorted(shown - expected))}")


def check_aia(value, text, report):
    check_urls(uri_set(d.access_location for d in value), text, report)


def check_cdp(value, text, report):
    expected = set()
    for point in value:
        expected |= uri_set(point.full_name) | uri_set(point.crl_issuer)
    check_urls(expected, text, report)


def check_key_usage(value, text, report):
    expected = set()
    for attribute, names in KEY_USAGE_BITS:
        try:
            if getattr(value, attribute):
                expected.update(names)
        except ValueError:  # encipher/decipher only without key agreement
            pass
    first = lines_of(text)[0] if text.strip() else ""
    first = re.sub(r"\s*\([0-9a-fA-F ]*\)$", "", first)
    shown = {part.strip() for part in first.split(",") if part.strip()}
    if expected != shown:
        report(", ".join(n for _, names in KEY_USAGE_BITS for n in names if n in expected) or "(no bits)",
               ", ".join(sorted(shown)) or "(empty)")


def check_eku(value, text, report):
    expected = {oid.dotted_string for oid in value}
    shown = set()
    for line in lines_of(text):
        match = re.search(r"\((\d+(?:\.\d+)+)\)$", line)
        if match:
            shown.add(match.group(1))
        elif DOTTED.match(line):
            shown.add(line)
    if expected != shown:
        report(f"OIDs {short_list(sorted(expected))}", f"OIDs {short_list(sorted(shown))}")


def check_basic_constraints(value, text, report):
    expected = [
        "Subject Type=" + ("CA" if value.ca else "End Entity"),
        "Path Length Constraint=" + ("None" if value.path_length is None else str(value.path_length)),
    ]
    shown = lines_of(text)
    missing = [line for line in expected if line not in shown]
    if missing:
        relevant = [l for l in shown if l.startswith(("Subject Type", "Path Length"))] or [text]
        report(short_list(expected), short_list(relevant))


def check_policies(value, text, report):
    expected = [p.policy_identifier.dotted_string for p in value]
    missing = [oid for oid in expected if not re.search(r"(?<![\d.])" + re.escape(oid) + r"(?![\d.])", text)]
    if missing:
        report(f"policy OIDs {short_list(expected)}", f"not in the text: {short_list(missing)}")


def check_ski(value, text, report):
    expected = value.digest.hex()
    if hex_only(text) != expected:
        report(expected, text)


def check_aki(value, text, report):
    expected = value.key_identifier.hex() if value.key_identifier is not None else None
    match = re.search(r"KeyID=([0-9a-fA-F ]*)", text)
    shown = hex_only(match.group(1)) if match else None
    if expected != shown:
        report(f"KeyID={expected}" if expected else "no KeyID", f"KeyID={shown}" if shown is not None else text)


def sct_time(timestamp):
    if timestamp.tzinfo is not None:
        timestamp = timestamp.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return timestamp.strftime("%d.%m.%Y %H:%M:%S") + f".{timestamp.microsecond // 1000:03d} UTC"


def check_scts(value, text, report):
    scts = list(value)
    shown = lines_of(text)
    count = sum(1 for line in shown if re.match(r"^\[\d+\]\s*Signed Certificate Timestamp", line))
    if count != len(scts):
        report(f"{len(scts)} timestamps", f"{count} timestamps")
    ids = [base64.b64encode(s.log_id).decode() for s in scts]
    shown_ids = [line.split("=", 1)[1].strip() for line in shown if line.startswith("Log ID (Base64)=")]
    diff = compare_multisets(ids, shown_ids)
    if diff:
        report(f"log IDs not shown: {short_list(diff[0])}", f"not expected: {short_list(diff[1])}")
    times = [sct_time(s.timestamp) for s in scts]
    shown_times = [line.split("=", 1)[1].strip() for line in shown if line.startswith("Timestamp=")]
    diff = compare_multisets(times, shown_times)
    if diff:
        report(f"times not shown: {short_list(diff[0])}", f"not expected: {short_list(diff[1])}")


CHECKS = {
    ExtensionOID.SUBJECT_ALTERNATIVE_NAME.dotted_string: ("san", check_alt_names),
    ExtensionOID.ISSUER_ALTERNATIVE_NAME.dotted_string: ("ian", check_alt_names),
    ExtensionOID.KEY_USAGE.dotted_string: ("key-usage", check_key_usage),
    ExtensionOID.EXTENDED_KEY_USAGE.dotted_string: ("eku", check_eku),
    ExtensionOID.BASIC_CONSTRAINTS.dotted_string: ("basic-constraints", check_basic_constraints),
    ExtensionOID.AUTHORITY_INFORMATION_ACCESS.dotted_string: ("aia", check_aia),
    ExtensionOID.CRL_DISTRIBUTION_POINTS.dotted_string: ("cdp", check_cdp),
    ExtensionOID.CERTIFICATE_POLICIES.dotted_string: ("policies", check_policies),
    ExtensionOID.SUBJECT_KEY_IDENTIFIER.dotted_string: ("ski", check_ski),
    ExtensionOID.AUTHORITY_KEY_IDENTIFIER.dotted_string: ("aki", check_aki),
    OID_SCT_LIST: ("sct", check_scts),
}


# ------------------------------------------------------- what the tab shows


def row_oid(param):
    param = param.strip()
    if param.endswith(" (critical)"):
        param = param[:-len(" (critical)")]
    match = OID_AT_END.match(param)
    if match:
        return match.group(2)
    return param if DOTTED.match(param) else None


def extension_rows(tab):
    """[(where, oid, text)] of the tab's extensions: the children of its
    "Extensions" rows, or a request's extension attribute cut at each
    unindented "Name [oid]" (or bare OID) title line."""
    found = []
    for row in tab["rows"]:
        if row["param"] == "Extensions":
            for child in row["children"]:
                found.append((f"Extensions > {child['param']}", row_oid(child["param"]), child["val"]))
    if found or tab["doc_type"] != "dtCSR":
        return found
    for row in tab["rows"]:
        if row_oid(row["param"]) != OID_EXTENSION_REQUEST:
            continue
        title, body = None, []
        for line in row["val"].replace("\r\n", "\n").split("\n") + [None]:
            if line is None or (line and not line[0].isspace() and row_oid(line)):
                if title is not None:
                    found.append((f"{row['param']} > {title}", row_oid(title), "\n".join(body)))
                title, body = line, []
            else:
                body.append(line)
    return found


def thumbprint(tab):
    for row in tab["rows"]:
        if row["param"].startswith("SHA1"):
            return hex_only(row["val"])
    return None


def match_tabs(objects, record):
    """{object index: tab}: certificates and CRLs by their SHA1 thumbprint,
    requests by their order."""
    tabs = record.get("tabs", []) if record and record.get("opened") else []
    used, matched = set(), {}
    for i, obj in enumerate(objects):
        of_kind = [t for t in tabs if t["doc_type"] == TAB_KINDS[obj.kind]]
        if obj.sha1:
            candidates = [t for t in of_kind if thumbprint(t) == obj.sha1 and id(t) not in used]
        else:
            candidates = of_kind[obj.position : obj.position + 1]
        if candidates:
            used.add(id(candidates[0]))
            matched[i] = candidates[0]
    return matched


# ----------------------------------------------------------------- the run


class Run:
    def __init__(self, out):
        self.out = out
        self.mismatches = collections.Counter()  # (arch, category)
        self.objects = collections.Counter()  # arch

    def mismatch(self, arch, category, file, where, expected, shown):
        self.mismatches[(arch, category)] += 1
        flat = lambda text: str(text).replace("\r", "").replace("\n", " / ")
        print(f"{arch} {category}: {file} [{where}]: expected {flat(expected)} | shown {flat(shown)}", file=self.out)

    def compare_file(self, arch, file, objects, record):
        matched = match_tabs(objects, record)
        for i, obj in enumerate(objects):
            tab = matched.get(i)
            if tab is None:
                self.mismatch(arch, "no-tab", file, obj.label(), "a tab", "none")
                continue
            self.objects[arch] += 1
            self.compare_object(arch, file, obj, tab)

    def compare_object(self, arch, file, obj, tab):
        where_tab = f"tab {tab['index']}"
        rows = extension_rows(tab)
        for where, oid, text in rows:
            if not text.strip():
                self.mismatch(arch, "empty-extension", file, f"{where_tab} {where}", "a value", "(empty)")
        if obj.kind == "crl" and obj.entries is not None:
            shown = next((r["val"] for r in tab["rows"] if r["param"] == "Number of entries"), None)
            if shown != str(obj.entries):
                self.mismatch(arch, "crl-entries", file, f"{where_tab} Number of entries", obj.entries, shown)
            self.compare_revoked(arch, file, obj, tab, where_tab)
        if obj.extensions is None:
            return
        by_oid = {}
        for where, oid, text in rows:
            by_oid.setdefault(oid, (where, text))
        for ext in obj.extensions:
            oid = ext.oid.dotted_string
            if oid not in by_oid:
                self.mismatch(arch, "extension-missing", file, where_tab, f"extension {oid}", "no row")
                continue
            check = CHECKS.get(oid)
            if not check or isinstance(ext.value, x509.UnrecognizedExtension):
                continue
            category, function = check
            where, text = by_oid[oid]
            report = lambda expected, shown: self.mismatch(
                arch, category, file, f"{where_tab} {where}", expected, shown)
            try:
                function(ext.value, text, report)
            except Exception as error:  # a value python holds but cannot render
                self.mismatch(arch, "checker", file, f"{where_tab} {where}", "a value python can render", error)


    def compare_revoked(self, arch, file, obj, tab, where_tab):
        """Every entry's serial, revocation date and number of extensions; the
        first that differs is reported (one list with a fault differs throughout)."""
        shown = tab.get("entries")
        if obj.revoked is None or shown is None:
            return
        if len(shown) != len(obj.revoked):
            self.mismatch(arch, "crl-entry", file, f"{where_tab} entries", len(obj.revoked), len(shown))
            return
        for i, (expected, got) in enumerate(zip(obj.revoked, shown)):
            serial, date, extensions = expected
            shown_serial, shown_date, shown_extensions = got
            got_serial = int.from_bytes(bytes.fromhex(shown_serial), "big", signed=True)
            if got_serial != serial or shown_date != date or extensions not in (None, shown_extensions):
                self.mismatch(arch, "crl-entry", file, f"{where_tab} entry {i + 1}",
                              (hex(serial), date, extensions), (hex(got_serial), shown_date, shown_extensions))
                return


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dump", action="append", default=[], metavar="ARCH=EXE",
                        help="a dump program to run under wine")
    parser.add_argument("--dump-json", action="append", default=[], metavar="ARCH=FILE",
                        help="the dump's JSON lines, made earlier (file names as given)")
    parser.add_argument("--batch", type=int, default=100, help="files per dump call")
    parser.add_argument("--list", help="a file naming one PATH per line: relative to its folder, or "
                        "vectors/... under --vectors")
    parser.add_argument("--vectors", help="the folder of the python3-cryptography-vectors package")
    parser.add_argument("--verbose", action="store_true", help="also list what python could not read")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args(argv)

    paths = list(args.paths)
    if args.list:
        base = os.path.dirname(os.path.abspath(args.list))
        with open(args.list, encoding="utf-8") as stream:
            for line in stream:
                line = line.split("#", 1)[0].strip()
                if line.startswith("vectors/"):
                    if not args.vectors:
                        parser.error(f"{args.list} names vectors: --vectors is needed")
                    paths.append(os.path.join(args.vectors, line[len("vectors/"):]))
                elif line:
                    paths.append(os.path.normpath(os.path.join(base, line)))
    if not paths or not (args.dump or args.dump_json):
        parser.print_usage(sys.stderr)
        return 2

    # python's remarks on what it reads (negative serials and the like) are not ours to show
    warnings.simplefilter("ignore")
    started = time.monotonic()
    files = walk(paths)
    expected, skipped_files, unreadable_blocks = {}, [], 0
    for file in files:
        try:
            with open(file, "rb") as stream:
                data = stream.read()
        except OSError:
            skipped_files.append(file)
            continue
        objects, unreadable = parse_objects(data)
        unreadable_blocks += unreadable
        if objects:
            expected[file] = objects
        else:
            skipped_files.append(file)

    run = Run(sys.stdout)
    dumped = sorted(expected)
    arches = []
    for spec in args.dump + args.dump_json:
        arch, _, source = spec.partition("=")
        arches.append(arch)
        crashed = {}
        if spec in args.dump:
            records = dump_all(source, dumped, max(1, args.batch), crashed)
        else:
            loaded = {os.path.abspath(k.removeprefix("Z:")): v for k, v in load_dump_json(source).items()}
            records = {f: loaded.get(os.path.abspath(f)) for f in dumped}
        for file in dumped:
            if file in crashed:
                run.mismatch(arch, "crash", file, "dump", "a dump of every file", crashed[file])
            if records.get(file) is None and file in crashed:
                continue
            run.compare_file(arch, file, expected[file], records.get(file))

    objects = sum(len(o) for o in expected.values())
    print(f"conform: {len(files)} files, {len(expected)} with {objects} objects python reads "
          f"(certificates, CRLs, requests), {len(skipped_files)} skipped (python reads nothing in them), "
          f"{unreadable_blocks} PEM blocks python cannot read")
    if args.verbose:
        for file in skipped_files:
            print(f"conform: skipped: {file}")
    unread = [(f, o) for f, objects in expected.items() for o in objects if o.extensions is None]
    print(f"conform: {len(unread)} objects whose extensions python cannot read (their extensions unchecked)")
    if args.verbose:
        for file, obj in unread:
            print(f"conform: extensions unchecked: {file} {obj.label()}")
    total = 0
    for arch in arches:
        categories = {c: n for (a, c), n in run.mismatches.items() if a == arch}
        total += sum(categories.values())
        detail = ", ".join(f"{c} {n}" for c, n in sorted(categories.items())) or "none"
        print(f"conform: {arch}: {run.objects[arch]} objects compared, "
              f"{sum(categories.values())} mismatches ({detail})")
    print(f"conform: {total} mismatches in {time.monotonic() - started:.1f} s")
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
