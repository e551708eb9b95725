#!/usr/bin/env bash
# The README's pictures of the viewer on screens of 96, 144 and 192 dpi: a
# server certificate with its chain (a public one from
# python3-cryptography-vectors) and the settings dialog over it, taken by the
# stand-in host under the X11 driver on a virtual display, each in a copy of
# the X11 prefix with the screen's DPI set (the prefix itself is not changed).
# The Lister window grows with the DPI, so each picture shows as much.
#   tools/make-dpi-pictures.sh [OUT_DIR]   (default: docs/; the modules built)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/docs}")"
PREFIX="${ZENTROVA_X11_PREFIX:-$ROOT/build/wineprefix-x11}"
HOST="$ROOT/build/out/zhost64.exe"
VECTORS="$(dpkg -L python3-cryptography-vectors 2>/dev/null | grep -m1 '/cryptography_vectors$' || true)"
[ -f "$PREFIX/system.reg" ] || { echo "no X11 prefix at $PREFIX (./run setup makes one)" >&2; exit 2; }
[ -f "$HOST" ] || { echo "the host is not built (./run build)" >&2; exit 2; }
[ -n "$VECTORS" ] || { echo "python3-cryptography-vectors is not installed" >&2; exit 2; }
mkdir -p "$OUT"

work="$(mktemp -d)"
cleanup() {
  [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

for dpi in 96 144 192; do
  "$ROOT/tools/copy-prefix.sh" "$PREFIX" "$work/prefix" --dpi "$dpi"
  size="$((1000 * dpi / 96))x$((640 * dpi / 96))"
  # Wine's desktop process reports the end of the virtual display when
  # xvfb-run takes it down: that end is ours.
  WINEPREFIX="$work/prefix" xvfb-run -a -s "-screen 0 2560x1600x24" wine "$HOST" --size "$size" \
    --open "Z:$VECTORS/x509/cryptography.io.chain.pem" --menu Settings --pump 500 \
    --screenshot "$OUT/dpi-$dpi.png" --key Esc --close >/dev/null 2> >(grep -v -E '^X connection to :[0-9.]+ broken' >&2)
  WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work/prefix"
  python3 "$ROOT/tools/compress-png.py" "$OUT/dpi-$dpi.png"
  echo "$OUT/dpi-$dpi.png"
done
