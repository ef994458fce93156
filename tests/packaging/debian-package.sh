#!/usr/bin/env bash
# Builds the Debian package from the build folder and reads it back: its control fields, the files
# a desktop needs, and lintian's verdict when lintian is there.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$work/z7set_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = z7set ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Depends comes from the libraries the programs load, each with a version.
depends="$(field Depends)"
declare -A versioned=()
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  entry="${entry# }"
  [[ $entry == *"(>= "*")" ]] && versioned["${entry%% *}"]=1
done
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6printsupport6 libqt6charts6; do
  [ -n "${versioned[$library]:-}" ] || fail "Depends lacks $library with a version: $depends"
done
description="$(field Description)"
[ "$(printf '%s\n' "$description" | head -n1)" = "engineering tool for Z7 and Z3 field controllers" ] ||
  fail "Description: $description"
[ "$(printf '%s\n' "$description" | wc -l)" -gt 1 ] || fail "the description has no long part"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/z7set ./usr/bin/z7c ./usr/bin/z7sim ./usr/share/z7set/Z7MODDEF.TXT \
         ./usr/share/z7set/examples/PUMPSTN.zxn ./usr/share/applications/z7set.desktop \
         ./usr/share/mime/packages/z7set.xml ./usr/share/icons/hicolor/48x48/apps/z7set.png \
         ./usr/share/man/man1/z7c.1.gz ./usr/share/doc/z7set/copyright; do
  grep -qx -- "$f" <<<"$contents" || fail "the package holds no $f"
done

if command -v lintian >/dev/null; then
  lintian --no-cfg "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -q '^E: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian finds errors"
  fi
fi
echo "Debian package OK"
