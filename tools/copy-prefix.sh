#!/usr/bin/env bash
# A throwaway copy of a Wine prefix, to run the plug-in under another setting
# without touching the prefix itself. Wine's system folders (a gigabyte of its
# own DLLs) are hard-linked, everything else is copied; the copied update
# timestamp keeps Wine from updating the copy, the one thing that would write
# into those folders. Temporary files are left behind.
#   tools/copy-prefix.sh SOURCE TARGET [--dpi N]
# --dpi sets the screen's DPI of the copy (LogPixels, which Wine reads from
# HKCU\Control Panel\Desktop), written into the registry file before any Wine
# process has the copy open.
set -euo pipefail
src="$(realpath "$1")" dst="$(realpath -m "$2")"
shift 2
dpi=""
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi) dpi="$2"; shift 2 ;;
    *) echo "copy-prefix: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$src/system.reg" ] || { echo "copy-prefix: $src is no Wine prefix" >&2; exit 2; }
[ "$src" != "$dst" ] || { echo "copy-prefix: the copy would be the prefix itself" >&2; exit 2; }

rm -rf "$dst"
mkdir -p "$dst/drive_c"
# The registry, the update timestamp and the drive links; not the server's socket folder.
find "$src" -mindepth 1 -maxdepth 1 ! -name drive_c ! -name wineserver -exec cp -a {} "$dst/" \;
linked=(windows/system32 windows/syswow64 windows/winsxs)
excludes=()
for dir in "${linked[@]}"; do excludes+=(--exclude="./$dir"); done
tar -C "$src/drive_c" "${excludes[@]}" --exclude='./users/*/Temp/*' -cf - . | tar -C "$dst/drive_c" -xf -
for dir in "${linked[@]}"; do
  [ -d "$src/drive_c/$dir" ] && cp -al "$src/drive_c/$dir" "$dst/drive_c/$(dirname "$dir")/"
done

if [ -n "$dpi" ]; then
  value="$(printf '"LogPixels"=dword:%08x' "$dpi")"
  # Into the key's section, after its header and time stamp; a section of its
  # own when the key is not there yet.
  awk -v value="$value" '
    /^\[/ { if (inside) { print value; added = 1 } inside = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
    inside && /^"LogPixels"=/ { next }
    { print }
    END { if (inside) { print value; added = 1 } if (!added) printf "\n[Control Panel\\\\Desktop]\n%s\n", value }
  ' "$dst/user.reg" >"$dst/user.reg.new"
  mv "$dst/user.reg.new" "$dst/user.reg"
fi
