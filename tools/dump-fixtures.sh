#!/usr/bin/env bash
# Dumps every fixture with the dump command of a build (text and JSON, x64 and
# x86), one file per fixture, format and architecture, so two builds can be
# compared byte for byte:
#   tools/dump-fixtures.sh OUT_DIR [BIN_DIR]
#   diff -r BEFORE AFTER
# BIN_DIR holds zdump64.exe and zdump32.exe (default: build/out); ARCHS="64"
# or "32" dumps with one of them only. Each fixture
# is dumped by a process of its own, so no state carries from one to the next
# (the PFX fixtures get their password; the dump does not wait for validation).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:?usage: dump-fixtures.sh OUT_DIR [BIN_DIR]}"
BIN="${2:-$ROOT/build/out}"
export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
PASSWORD="Zentrova-pass1"

mkdir -p "$OUT"
wineserver -p >/dev/null 2>&1 </dev/null &
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

for arch in ${ARCHS:-64 32}; do
  exe="$BIN/zdump$arch.exe"
  [ -f "$exe" ] || { echo "dump-fixtures: no $exe" >&2; exit 2; }
  for fixture in "$ROOT"/tests/fixtures/*; do
    name="$(basename "$fixture")"
    for mode in text json; do
      args=(--password "$PASSWORD")
      [ "$mode" = json ] && args+=(--json)
      rc=0
      wine "$exe" "${args[@]}" "$fixture" >"$OUT/$name.x$arch.$mode" 2>"$OUT/$name.x$arch.$mode.err" </dev/null || rc=$?
      echo "$rc" >"$OUT/$name.x$arch.$mode.rc"
    done
  done
done
echo "dump-fixtures: $(ls "$OUT" | grep -c -E '\.(text|json)$') dumps in $OUT"
