#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a fresh user would: the installed z7c
# compiles the installed example from a new HOME, the user's files land in the XDG folders, nothing
# is written under the prefix, and the prefix still works after it moved.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/z7set bin/z7c bin/z7sim \
         share/z7set/Z7MODDEF.TXT share/z7set/CBlank.BMP share/z7set/Docintro.TXT share/z7set/Z7Basic.Tpl \
         share/z7set/examples/PUMPSTN.zxn share/z7set/examples/basic/PUMPCTL.BAS share/z7set/examples/basic/PUMPCTL.Obj \
         share/applications/z7set.desktop share/mime/packages/z7set.xml share/metainfo/z7set.metainfo.xml \
         share/icons/hicolor/scalable/apps/z7set.svg share/bash-completion/completions/z7c \
         share/man/man1/z7set.1.gz share/man/man1/z7c.1.gz share/man/man1/z7sim.1.gz \
         share/doc/z7set/copyright share/doc/z7set/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "the installation holds no $f"
done
[ ! -e "$prefix/bin/Z7System" ] || fail "bin/ holds a Z7System folder, so the copy would not count as installed"

# Each PNG is as large as the folder it lies in says (the width and height of its IHDR chunk).
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/z7set.png"
  [ -f "$png" ] || fail "no ${size} pixel icon"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

desktop="$prefix/share/applications/z7set.desktop"
grep -qx 'Exec=z7set %f' "$desktop" || fail "the desktop entry does not start z7set with the file"
grep -qx 'MimeType=application/x-z7-project;' "$desktop" || fail "the desktop entry does not claim .zxn files"
grep -q 'type="application/x-z7-project"' "$prefix/share/mime/packages/z7set.xml" &&
  grep -q 'pattern="\*.zxn"' "$prefix/share/mime/packages/z7set.xml" || fail "the file type does not match *.zxn"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry"; fi

# The manual pages say what the programs' help says.
zcat "$prefix/share/man/man1/z7set.1.gz" | grep -q -- 'new\\-window' || fail "z7set(1) lacks --new-window"
zcat "$prefix/share/man/man1/z7c.1.gz" | grep -q 'compile' || fail "z7c(1) lacks the compile command"
zcat "$prefix/share/man/man1/z7sim.1.gz" | grep -q -- 'link' || fail "z7sim(1) lacks --link"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/z7set" --help | grep -q '^Usage: z7set' ||
  fail "z7set --help needs a display"

# A fresh user.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir -p "$HOME"
snapshot() { (cd "$1" && find . -printf '%p %y %s %T@ %m\n' | sort); }
before="$(snapshot "$prefix")"
compile() {
  "$1/bin/z7c" compile "$1/share/z7set/examples/PUMPSTN.zxn" --basic "$1/share/z7set/examples/basic/" \
    >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "the installed z7c cannot compile the installed example"; }
  grep -q 'no errors' "$work/out" || { cat "$work/out" >&2; fail "the example compiled with errors"; }
}
compile "$prefix"
system="$XDG_DATA_HOME/z7set/Z7System/"
[ -f "$XDG_CONFIG_HOME/z7set/Z7Setup.ini" ] || fail "no Z7Setup.ini in \$XDG_CONFIG_HOME/z7set"
[ "$(head -n1 "$XDG_CONFIG_HOME/z7set/Z7Setup.ini" | tr -d '\r')" = "$system" ] ||
  fail "the SYSTEM directory is not the user's own"
grep -q "Written ${system}Intermed.Obj" "$work/out" || fail "the image went elsewhere: $(cat "$work/out")"
[ -d "$HOME/Documents/Z7set" ] || fail "no project folder in the user's documents"
[ "$(snapshot "$prefix")" = "$before" ] || fail "running the installed copy changed the installation"

# A moved prefix: the user's SYSTEM folder follows it.
mv "$prefix" "$work/moved"
compile "$work/moved"
[ "$(readlink "${system}Z7MODDEF.TXT")" = "$work/moved/share/z7set/Z7MODDEF.TXT" ] ||
  fail "the library link still leads to the old prefix"

# The completion asks the installed z7c for its commands and options.
export PATH="$work/moved/bin:$PATH"
# shellcheck source=/dev/null
source "$work/moved/share/bash-completion/completions/z7c"
COMP_WORDS=(z7c comp); COMP_CWORD=1; _z7c
[ "${COMPREPLY[*]}" = "compile" ] || fail "completing \"z7c comp\" gave: ${COMPREPLY[*]}"
# Options come from "z7c COMMAND --help", in the form a CLI11 help takes (a stand-in prints it).
mkdir -p "$work/stand-in"
cat >"$work/stand-in/z7c" <<'STAND_IN'
#!/bin/sh
cat <<HELP
Usage: z7c compile [OPTIONS] PROJECT

Options:
  -h,--help                   Print this help message and exit
  --system DIR                the SYSTEM directory
  --symbols                   print the symbol tables
HELP
STAND_IN
chmod +x "$work/stand-in/z7c"
COMP_WORDS=("$work/stand-in/z7c" compile --sy); COMP_CWORD=2; _z7c
[ "${COMPREPLY[*]}" = "--symbols --system" ] || fail "completing \"z7c compile --sy\" gave: ${COMPREPLY[*]}"
echo "installed layout OK"
