#!/usr/bin/env bash
# Installs the game into a fresh prefix with `cmake --install`, checks the layout and the desktop entry,
# then starts the game the way the desktop does (the entry's Exec line) in a private X server, asks it for
# help with F1, and checks that it read its wave files and its manual from the installed folder.
#   test_installed_layout.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in Xvfb xdotool strace desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xpid= gpid=
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

program_dir=$prefix/lib/talvix
for f in "$program_dir/talvix" "$program_dir"/TALVIX{0,1,2,3,4}.WAV "$program_dir/help/TALVIX/index.html" \
         "$program_dir/help/TALVIX/41002.html" "$program_dir/help/CATALOG/index.html" "$prefix/bin/talvix" \
         "$prefix/share/applications/talvix.desktop" "$prefix/share/icons/hicolor/128x128/apps/talvix.png"; do
  [ -f "$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/talvix" ] || fail "the launcher is not executable"
desktop-file-validate "$prefix/share/applications/talvix.desktop" || fail "desktop-file-validate"

exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/talvix.desktop")
[ "$exec_line" = "$prefix/bin/talvix" ] || fail "Exec is '$exec_line', not the installed launcher"

for n in $(seq 140 180); do [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
home=$work/home
mkdir -p "$home/run" && chmod 700 "$home/run"
# The game runs from another folder, so nothing can be found through the current directory.
(cd / && env -u QT_QPA_PLATFORM DISPLAY=":$n" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
   strace -f -qq -e trace=openat,open -o "$work/trace" $exec_line >"$work/game.log" 2>&1) &
gpid=$!

window=
for _ in $(seq 100); do
  window=$(DISPLAY=":$n" xdotool search --name '^Orvanta$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/game.log"; fail "no window captioned Orvanta appeared"; }
DISPLAY=":$n" xdotool windowfocus --sync "$window" key F1
for _ in $(seq 50); do grep -q "help/TALVIX/41002.html" "$work/trace" && break; sleep 0.1; done

opened() { grep -E "\"$1\"" "$work/trace" | grep -v ENOENT | grep -q .; }
for w in 0 1 2 3 4; do opened "$program_dir/TALVIX$w.WAV" || fail "TALVIX$w.WAV was not read from $program_dir"; done
opened "$program_dir/help/TALVIX/41002.html" || fail "F1 did not open the manual's page from $program_dir"
kill -0 "$gpid" 2>/dev/null || fail "the game ended early"
echo "PASS: installed into $prefix, started from its desktop entry, read its sounds and manual there"
