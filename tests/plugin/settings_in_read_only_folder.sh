#!/usr/bin/env bash
# A module installed in a folder the user cannot write keeps a setting changed
# in the settings dialog beside the host's own default settings file: it
# survives closing and reopening, and nothing is written beside the module. A
# module in a writable folder keeps its settings there, as portable installs
# expect.
#   settings_in_read_only_folder.sh WINE_RUN HOST MODULE FIXTURE
# Root writes through permission bits, so the folder is made unwritable with
# the immutable attribute where mode bits do not stop us; the test is skipped
# (exit 77) where neither works.
set -euo pipefail
WINE_RUN="$1" HOST="$2" MODULE="$3" FIXTURE="$4"

work="$(mktemp -d)"
cleanup() {
  chattr -i "$work/module" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/module" "$work/host" "$work/portable"
cp "$MODULE" "$work/module/"
cp "$MODULE" "$work/portable/"
module="Z:$work/module/$(basename "$MODULE")"
portable="Z:$work/portable/$(basename "$MODULE")"
hostIni="Z:$work/host/wincmd.ini"

chmod a-w "$work/module"
if touch "$work/module/probe" 2>/dev/null; then
  rm -f "$work/module/probe"
  chattr +i "$work/module" 2>/dev/null || { echo "skipped: no folder can be made unwritable here"; exit 77; }
  touch "$work/module/probe" 2>/dev/null && { echo "skipped: the folder stays writable"; exit 77; }
fi

settingsDialog() { # module, then steps between opening the dialog and closing it
  local path="$1"
  shift
  "$WINE_RUN" "$HOST" --module "$path" --host-ini "$hostIni" --open "$FIXTURE" --menu Settings "$@" --windows \
    --key Esc --close | tr -d '\r' | grep '^windows: Settings'
}

fail() { echo "FAIL: $*"; exit 1; }

# The first font of the list chosen: the text font differs from the default.
changed="$(settingsDialog "$module" --key Down)"
[ -f "$work/host/Zentrova.ini" ] || fail "no settings file beside the host's"
[ ! -e "$work/module/Zentrova.ini" ] || fail "a settings file appeared in the read-only folder"
grep -q '^MainFontName=..*' "$work/host/Zentrova.ini" || fail "the host-side file holds no font"
reopened="$(settingsDialog "$module")"
[ "$changed" = "$reopened" ] || fail "the change did not survive: '$changed' then '$reopened'"

# A portable install: its folder takes the file even though the host named one.
rm -f "$work/host/Zentrova.ini"
settingsDialog "$portable" --key Down >/dev/null
[ -f "$work/portable/Zentrova.ini" ] || fail "no settings file beside a writable module"
[ ! -e "$work/host/Zentrova.ini" ] || fail "a writable module's settings went to the host's folder"
echo "settings kept: $reopened"
