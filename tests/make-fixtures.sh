#!/usr/bin/env bash
# Regenerates the test fixtures in tests/fixtures from standard tools (openssl,
# osslsigncode, python3). Keys and ECDSA/DSA signatures are random, so a rerun
# changes bytes but no property the tests check; validity dates are fixed and
# far apart so that no test depends on today's date.
#
# Each section makes the fixtures of one kind; add new kinds as new sections.
# File names state the one quirk a fixture exists for.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="$HERE/fixtures"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
cd "$WORK"

START=20000101000000Z
END=20991231235959Z
CONTENT="Zentrova test content: signed bytes."
PFX_PASSWORD="Zentrova-pass1"

der_of_pem() { openssl x509 -in "$1" -outform DER -out "$2"; }

# ---------------------------------------------------------------------------
# Keys
# ---------------------------------------------------------------------------
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out ca.key 2>/dev/null
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out rsa.key 2>/dev/null
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec256.key
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 -out ec384.key
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-521 -out ec521.key
openssl genpkey -algorithm RSA-PSS -pkeyopt rsa_keygen_bits:2048 -out pss.key 2>/dev/null
openssl genpkey -algorithm ED25519 -out ed25519.key
# DSA with the group sizes CNG takes: 2048/256 (FIPS 186-3) and 1024/160 (FIPS 186-2).
openssl genpkey -genparam -algorithm DSA -pkeyopt dsa_paramgen_bits:2048 -pkeyopt dsa_paramgen_q_bits:256 \
  -out dsa.params 2>/dev/null
openssl genpkey -paramfile dsa.params -out dsa.key
openssl genpkey -genparam -algorithm DSA -pkeyopt dsa_paramgen_bits:1024 -pkeyopt dsa_paramgen_q_bits:160 \
  -out dsa1024.params 2>/dev/null
openssl genpkey -paramfile dsa1024.params -out dsa1024.key

# ---------------------------------------------------------------------------
# Certificates: a CA and leaves of every key type, issued with fixed dates
# ---------------------------------------------------------------------------
mkdir -p ca/newcerts
: > ca/index.txt
echo 1000 > ca/serial
echo 1000 > ca/crlnumber
cat > ca.cnf <<CNF
[ ca ]
default_ca = test_ca
[ test_ca ]
dir = $WORK/ca
database = \$dir/index.txt
new_certs_dir = \$dir/newcerts
serial = \$dir/serial
crlnumber = \$dir/crlnumber
certificate = $WORK/ca.pem
private_key = $WORK/ca.key
default_md = sha256
policy = any
unique_subject = no
email_in_dn = no
copy_extensions = none
[ any ]
commonName = supplied
organizationName = optional
countryName = optional
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ ca_ext ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ leaf_ext ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning, emailProtection
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ crl_ext ]
authorityKeyIdentifier = keyid
CNF

openssl req -new -key ca.key -subj "/C=DE/O=Zentrova Tests/CN=Zentrova Test CA" -out ca.csr
openssl ca -batch -config ca.cnf -selfsign -keyfile ca.key -in ca.csr -startdate $START -enddate $END \
  -extensions ca_ext -out ca.pem -notext 2>/dev/null

issue() { # key subject out.pem [extensions] [extra ca args...]
  local key="$1" subject="$2" out="$3" ext="${4:-leaf_ext}"
  shift 4 || shift $#
  openssl req -new -key "$key" -subj "$subject" -out "$out.csr"
  if [ "$ext" = none ]; then
    openssl ca -batch -config ca.cnf -in "$out.csr" -startdate $START -enddate $END -out "$out" -notext "$@" 2>/dev/null
  else
    openssl ca -batch -config ca.cnf -in "$out.csr" -startdate $START -enddate $END -extensions "$ext" -out "$out" -notext "$@" 2>/dev/null
  fi
}
issue rsa.key "/O=Zentrova Tests/CN=RSA Signer" rsa.pem
issue ec256.key "/O=Zentrova Tests/CN=EC P-256 Signer" ec256.pem
issue ec384.key "/O=Zentrova Tests/CN=EC P-384 Signer" ec384.pem
issue ec521.key "/O=Zentrova Tests/CN=EC P-521 Signer" ec521.pem
issue dsa.key "/O=Zentrova Tests/CN=DSA Signer" dsa.pem
issue dsa1024.key "/O=Zentrova Tests/CN=DSA 1024 Signer" dsa1024.pem
issue pss.key "/O=Zentrova Tests/CN=RSA-PSS Signer" pss.pem leaf_ext -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32
issue ed25519.key "/O=Zentrova Tests/CN=Ed25519 Holder" ed25519.pem
issue rsa.key "/CN=Version One" v1.pem none

der_of_pem ca.pem "$OUT/ca_rsa2048.der"
der_of_pem rsa.pem "$OUT/cert_rsa2048.der"
der_of_pem ec256.pem "$OUT/cert_ec_p256.der"
der_of_pem ec384.pem "$OUT/cert_ec_p384.der"
der_of_pem ec521.pem "$OUT/cert_ec_p521.der"
der_of_pem dsa.pem "$OUT/cert_dsa2048.der"
der_of_pem dsa1024.pem "$OUT/cert_dsa1024.der"
der_of_pem pss.pem "$OUT/cert_rsa_pss_signed_pss.der"
der_of_pem ed25519.pem "$OUT/cert_ed25519.der"
der_of_pem v1.pem "$OUT/cert_v1_no_extensions.der"

# ---------------------------------------------------------------------------
# Text encodings of one certificate
# ---------------------------------------------------------------------------
openssl x509 -in rsa.pem -out "$OUT/cert_rsa2048.pem"
openssl base64 -in "$OUT/cert_rsa2048.der" -out "$OUT/cert_rsa2048_no_armour.b64"
python3 - "$OUT" <<'PY'
import sys, pathlib
out = pathlib.Path(sys.argv[1])
der = (out / "cert_rsa2048.der").read_bytes()
hexed = der.hex().upper()
(out / "cert_rsa2048_asn_prefix.txt").write_text("{ASN}" + hexed)
spaced = "\r\n".join(" ".join(f"{b:02x}" for b in der[i:i + 16]) for i in range(0, len(der), 16))
(out / "cert_rsa2048_spaced_hex.txt").write_text(spaced + "\r\n")
(out / "cert_rsa2048_colon_hex.txt").write_text(":".join(f"{b:02x}" for b in der) + "\n")
def ascii_column(chunk):
    return "".join(chr(b) if 32 <= b < 127 else "." for b in chunk)
xxd, dump = [], []
for i in range(0, len(der), 16):
    chunk = der[i:i + 16]
    groups = " ".join(chunk[j:j + 2].hex() for j in range(0, len(chunk), 2))
    xxd.append(f"{i:08x}: {groups:<39}  {ascii_column(chunk)}")
    left = " ".join(f"{b:02x}" for b in chunk[:8])
    right = " ".join(f"{b:02x}" for b in chunk[8:])
    dump.append(f"{i:04x}  {left:<23}  {right:<23}   {ascii_column(chunk)}")
(out / "cert_rsa2048_xxd_dump.txt").write_text("\n".join(xxd) + "\n")
(out / "cert_rsa2048_offset_dump.txt").write_text("\r\n".join(dump) + "\r\n")
pem = (out / "cert_rsa2048.pem").read_text()
(out / "cert_rsa2048_utf16.pem").write_bytes(b"\xff\xfe" + pem.encode("utf-16-le"))
PY

# ---------------------------------------------------------------------------
# Revocation lists: two revoked entries with fixed dates, and an empty list
# ---------------------------------------------------------------------------
openssl ca -batch -config ca.cnf -gencrl -crl_lastupdate 20200101000000Z -crl_nextupdate 20300101000000Z \
  -crlexts crl_ext -out empty.crl 2>/dev/null
openssl crl -in empty.crl -outform DER -out "$OUT/crl_no_entries.der"
python3 - <<PY
# Revoke two certificates with fixed dates by editing the CA's database.
import pathlib
index = pathlib.Path("ca/index.txt")
lines = index.read_text().splitlines()
out = []
for line in lines:
    f = line.split("\t")
    if f[3] == "1001":
        f[0], f[2] = "R", "200615120000Z,keyCompromise"
    elif f[3] == "1002":
        f[0], f[2] = "R", "210101000000Z"
    out.append("\t".join(f))
index.write_text("\n".join(out) + "\n")
PY
openssl ca -batch -config ca.cnf -gencrl -crl_lastupdate 20200101000000Z -crl_nextupdate 20300101000000Z \
  -crlexts crl_ext -out two.crl 2>/dev/null
openssl crl -in two.crl -outform DER -out "$OUT/crl_two_entries_reason.der"
python3 "$HERE/fixture_der.py" crl-v1 ca.pem ca.key "$OUT/crl_v1_no_next_update.der"

# ---------------------------------------------------------------------------
# Requests and keys
# ---------------------------------------------------------------------------
openssl req -new -key rsa.key -subj "/O=Zentrova Tests/CN=Request" -addext "subjectAltName=DNS:example.test" \
  -outform DER -out "$OUT/req_rsa2048_extension_request.der"
openssl req -new -key ec256.key -subj "/CN=Request EC" -outform DER -out "$OUT/req_ec_p256.der"
openssl pkcs8 -topk8 -nocrypt -in ec256.key -outform DER -out "$OUT/key_ec_p256_pkcs8.der"
openssl pkcs8 -topk8 -nocrypt -in rsa.key -outform DER -out "$OUT/key_rsa2048_pkcs8.der"
openssl rsa -in rsa.key -traditional -outform DER -out "$OUT/key_rsa2048_pkcs1.der" 2>/dev/null
openssl pkey -in ec256.key -pubout -outform DER -out "$OUT/pubkey_ec_p256.der"
openssl pkey -in rsa.key -pubout -outform DER -out "$OUT/pubkey_rsa2048.der"

# ---------------------------------------------------------------------------
# Signed messages
# ---------------------------------------------------------------------------
printf '%s' "$CONTENT" > "$OUT/content.txt"
sign() { # out, extra args...
  local out="$1"; shift
  openssl cms -sign -binary -in "$OUT/content.txt" -outform DER -out "$OUT/$out" -md sha256 "$@"
}
sign signed_rsa_attached.p7s -nodetach -signer rsa.pem -inkey rsa.key -certfile ca.pem
sign signed_rsa_detached.p7s -signer rsa.pem -inkey rsa.key
sign signed_rsa_no_signed_attributes.p7s -nodetach -noattr -signer rsa.pem -inkey rsa.key
sign signed_two_signers_rsa_ec.p7s -nodetach -signer rsa.pem -inkey rsa.key -signer ec256.pem -inkey ec256.key
sign signed_two_signers_rsa_ec_detached.p7s -signer rsa.pem -inkey rsa.key -signer ec256.pem -inkey ec256.key
sign signed_ec_p384_sha384.p7s -nodetach -signer ec384.pem -inkey ec384.key -md sha384
sign signed_ec_p256_sha512.p7s -nodetach -signer ec256.pem -inkey ec256.key -md sha512
sign signed_ec_p521_sha512.p7s -nodetach -signer ec521.pem -inkey ec521.key -md sha512
sign signed_dsa.p7s -nodetach -signer dsa.pem -inkey dsa.key
sign signed_dsa1024_sha1.p7s -nodetach -signer dsa1024.pem -inkey dsa1024.key -md sha1
sign signed_rsa_pss.p7s -nodetach -signer rsa.pem -inkey rsa.key -keyopt rsa_padding_mode:pss
sign signed_subject_key_identifier.p7s -nodetach -keyid -signer ec256.pem -inkey ec256.key
sign signed_ber_indefinite.p7s -nodetach -stream -signer rsa.pem -inkey rsa.key
sign signed_without_certificates.p7s -nodetach -nocerts -signer rsa.pem -inkey rsa.key
openssl cms -sign -binary -in "$OUT/content.txt" -signer rsa.pem -inkey rsa.key -nodetach -outform PEM \
  -out "$OUT/signed_rsa_attached.pem"
openssl crl2pkcs7 -in two.crl -certfile ca.pem -outform DER -out "$OUT/certs_only_with_crl.p7b"
# Several PEM blocks of different kinds in one file, with text around them.
{
  echo "A certificate, a revocation list and a public key:"
  cat rsa.pem two.crl
  openssl pkey -in ec256.key -pubout
  echo "trailing text"
} > "$OUT/pem_cert_crl_public_key.pem"
openssl cms -data_create -in "$OUT/content.txt" -binary -outform DER -out "$OUT/unsigned_data.p7"

# ---------------------------------------------------------------------------
# Trust lists in both layouts, and a serialized store (python3 builds the DER)
# ---------------------------------------------------------------------------
python3 "$HERE/fixture_der.py" ctl-content > ctl_content.der
openssl cms -sign -binary -nodetach -in ctl_content.der -econtent_type 1.3.6.1.4.1.311.10.1 \
  -signer rsa.pem -inkey rsa.key -certfile ca.pem -md sha256 -outform DER -out "$OUT/ctl_cms_layout.stl"
python3 "$HERE/fixture_der.py" ctl-pkcs7 ctl_content.der rsa.pem rsa.key ca.pem > "$OUT/ctl_pkcs7_layout.stl"
python3 "$HERE/fixture_der.py" store "$OUT/store_friendly_names.sst" \
  "$OUT/cert_rsa2048.der=Leaf with a name" "$OUT/ca_rsa2048.der=" "$OUT/cert_ec_p256.der=EC ключ" \
  "crl:$OUT/crl_two_entries_reason.der"
python3 "$HERE/fixture_der.py" pe tiny.exe
rm -f "$OUT/pe_signed.exe"
osslsigncode sign -certs rsa.pem -key rsa.key -h sha256 -n "Zentrova test" -in tiny.exe -out "$OUT/pe_signed.exe" >/dev/null
rm -f "$OUT/pe_nested_signature.exe"
osslsigncode sign -nest -certs ec384.pem -key ec384.key -h sha384 -in "$OUT/pe_signed.exe" \
  -out "$OUT/pe_nested_signature.exe" >/dev/null

# ---------------------------------------------------------------------------
# PFX bundles
# ---------------------------------------------------------------------------
pfx() { # out, password, key, cert, extra args...
  local out="$1" pass="$2" key="$3" cert="$4"; shift 4
  openssl pkcs12 -export -inkey "$key" -in "$cert" -certfile ca.pem -name "Bundle key" -caname "Bundle CA" \
    -passout "pass:$pass" -out "$OUT/$out" "$@"
}
pfx pfx_aes256_sha256_rsa.pfx "$PFX_PASSWORD" rsa.key rsa.pem
pfx pfx_aes256_sha256_ec.pfx "$PFX_PASSWORD" ec256.key ec256.pem
pfx pfx_legacy_3des_rc2.pfx "$PFX_PASSWORD" rsa.key rsa.pem -legacy
pfx pfx_legacy_rc2_128.pfx "$PFX_PASSWORD" ec256.key ec256.pem -legacy -certpbe PBE-SHA1-RC2-128
pfx pfx_pbes2_3des_sha1_mac.pfx "$PFX_PASSWORD" rsa.key rsa.pem -certpbe DES-EDE3-CBC -keypbe DES-EDE3-CBC -macalg sha1
pfx pfx_empty_password.pfx "" rsa.key rsa.pem
pfx pfx_legacy_empty_password.pfx "" ec256.key ec256.pem -legacy
pfx pfx_no_mac.pfx "$PFX_PASSWORD" rsa.key rsa.pem -nomac
python3 "$HERE/fixture_der.py" pbmac1 "$OUT/pfx_aes256_sha256_ec.pfx" "$PFX_PASSWORD" "$OUT/pfx_pbmac1_sha256.pfx"
echo "fixtures written to $OUT"

# ---------------------------------------------------------------------------
# Requests and keys for the viewer's documents: attribute kinds, PEM labels,
# versions and key types that openssl alone does not write (own keys, so this
# section also runs on its own: python3 tests/make-key-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-key-fixtures.py"

# ---------------------------------------------------------------------------
# Loader and certificate cases composed from the fixtures above: PEM bundles,
# a mismatched end line, unique identifiers, an unformattable extension, names
# without CN or O, a store of CRLs only (python3 tests/make-loader-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-loader-fixtures.py"

# ---------------------------------------------------------------------------
# Kept as found, not regenerated: cert_many_extensions_policies.der, a
# certificate with alternative names of nine kinds, policies with a CPS and a
# user notice, CRL and AIA locations and critical name constraints. Formatting
# its extensions through the platform made 32-bit Wine's loader assert and end
# the host; its bytes are the reproducer.
# ---------------------------------------------------------------------------

# ---------------------------------------------------------------------------
# Revocation and trust lists: entry cases, 10 and 11 extensions, a catalog,
# signers with and without their certificate or readable info
# (python3 tests/make-list-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-list-fixtures.py"

# ---------------------------------------------------------------------------
# Search cases composed from the fixtures above: a tab of more than 256 rows
# behind another (python3 tests/make-search-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-search-fixtures.py"

# ---------------------------------------------------------------------------
# Signed messages with fixed signing times, counter-signatures, time-stamp
# tokens and nested signatures, composed from the certificates and keys above
# (python3 tests/make-signature-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-signature-fixtures.py"

# ---------------------------------------------------------------------------
# Objects broken in one place each (cut short, a wrong tag, a bad length,
# garbage, a bad OID, a bad time) for the structure tab, from fixed bytes
# (python3 tests/make-structure-fixtures.py)
# ---------------------------------------------------------------------------
python3 "$HERE/make-structure-fixtures.py"
