#!/usr/bin/env bash
# The viewer through the stand-in host on screens of 144 and 192 dpi (copies of
# the test prefix with LogPixels set): the tab row, the tree's header and its
# rows grow with the DPI against the same file at the prefix's own 96 (the
# row: the certificate's version, one short line at every DPI).
#   screen_dpi.sh COPY_PREFIX WINE_RUN HOST MODULE FIXTURE
set -euo pipefail
COPY_PREFIX="$1" WINE_RUN="$2" HOST="$3" MODULE="$4" FIXTURE="$5"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${WINEPREFIX:-$ROOT/build/wineprefix}"

work="$(mktemp -d)"
cleanup() {
  local copy
  for copy in "$work"/dpi-*; do
    [ -d "$copy" ] && WINEPREFIX="$copy" wineserver -k >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# "dpi D tabs T header H row R" from the host's metrics line.
metrics() { # prefix
  WINEPREFIX="$1" "$WINE_RUN" "$HOST" --module "Z:$MODULE" --open "$FIXTURE" --key Down --key Down --metrics --close |
    tr -d '\r' | sed -n 's/^metrics: dpi \([0-9]*\), tabs \([0-9]*\), header \([0-9]*\), row \([0-9]*\)$/\1 \2 \3 \4/p'
}

# |actual - expected| <= slack
near() { # actual expected slack
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

read -r dpi tabs header row <<<"$(metrics "$prefix")"
[ "${dpi:-}" = 96 ] || fail "the test prefix is not at 96 dpi: '${dpi:-no metrics}'"
line="96: tabs $tabs, header $header, row $row"
for target in 144 192; do
  copy="$work/dpi-$target"
  "$COPY_PREFIX" "$prefix" "$copy" --dpi "$target"
  read -r gotDpi gotTabs gotHeader gotRow <<<"$(metrics "$copy")"
  [ "${gotDpi:-}" = "$target" ] || fail "the copy at $target dpi reports '${gotDpi:-no metrics}'"
  # The header's height is a design size; the others follow the fonts' cells,
  # with a frame of a pixel or two that does not grow.
  [ "$gotHeader" -eq $(((header * target + 48) / 96)) ] || fail "header $gotHeader at $target dpi, $header at 96"
  near "$gotRow" $((row * target / 96)) 2 || fail "row $gotRow at $target dpi, $row at 96"
  near "$gotTabs" $((tabs * target / 96)) 4 || fail "tab row $gotTabs at $target dpi, $tabs at 96"
  WINEPREFIX="$copy" wineserver -k >/dev/null 2>&1 || true
  line+=" | $target: tabs $gotTabs, header $gotHeader, row $gotRow"
done
echo "scaled with the screen: $line"
