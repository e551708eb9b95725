#!/usr/bin/env bash
# The README's pictures of real work, taken by the stand-in host under the X11
# driver on a virtual display: a server certificate with its chain (a public
# one from python3-cryptography-vectors), a signed executable's Signatures tab,
# a CRL with its entries window, and a PFX after its password prompt.
#   tools/make-pictures.sh [OUT_DIR]   (default: docs/)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/docs}")"
FIXTURES="Z:$ROOT/tests/fixtures"
VECTORS="$(dpkg -L python3-cryptography-vectors 2>/dev/null | grep -m1 '/cryptography_vectors$' || true)"
mkdir -p "$OUT"

picture() { # name, host steps...
  local name="$1"
  shift
  "$ROOT/run" host --size 1000x640 "$@" --pump 500 --screenshot "$OUT/$name.png" --close >/dev/null
  python3 "$ROOT/tools/compress-png.py" "$OUT/$name.png"
  echo "$OUT/$name.png"
}

if [ -n "$VECTORS" ]; then
  picture server-certificate-chain --open "Z:$VECTORS/x509/cryptography.io.chain.pem" --key Down --key Down
fi
picture signed-executable --open "$FIXTURES/pe_signed.exe" --key Down
picture crl-entries --open "$FIXTURES/crl_two_entries_reason.der" --key Ctrl+E
picture pfx-after-password --open-answering "$FIXTURES/pfx_aes256_sha256_rsa.pfx" --type Zentrova-pass1 --key Enter
