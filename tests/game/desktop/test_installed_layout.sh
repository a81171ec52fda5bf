#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game into a fresh prefix with `cmake --install`, checks the layout and the desktop entry,
# then starts the game by the entry's Exec line in a private X server, asks it for help with F1, and
# checks that it read its wave files and its manual from the installed folder.
#   test_installed_layout.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool strace desktop-file-validate
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
dir=$prefix/lib/talvix
for f in "$dir/talvix" "$dir"/TALVIX{0,1,2,3,4}.WAV "$dir/help/TALVIX/index.html" "$dir/help/TALVIX/41002.html" \
         "$dir/help/CATALOG/index.html" "$prefix/bin/talvix" "$prefix/share/applications/talvix.desktop" \
         "$prefix/share/icons/hicolor/128x128/apps/talvix.png"; do
  [ -f "$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/talvix" ] || fail "the launcher is not executable"
# Desktop debug tools list the programs' logging categories, each shown from its warnings on.
grep -q '^talvix\.sound .* DEFAULT_SEVERITY \[WARNING\]' "$prefix/share/qlogging-categories6/talvix.categories" ||
  fail "no talvix.sound in share/qlogging-categories6/talvix.categories"
desktop-file-validate "$prefix/share/applications/talvix.desktop" || fail "desktop-file-validate"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/talvix.desktop")
[ "$exec_line" = "$prefix/bin/talvix" ] || fail "Exec is '$exec_line', not the installed launcher"
action_line=$(sed -n '/^\[Desktop Action statistics\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/talvix.desktop")
[ "$action_line" = "$prefix/bin/talvix --statistics" ] || fail "the statistics action runs '$action_line'"
extras_line=$(sed -n '/^\[Desktop Action extras\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/talvix.desktop")
[ "$extras_line" = "$prefix/bin/talvix --extras" ] || fail "the extras action runs '$extras_line'"
# The launcher hands its arguments on to the game, which answers --version and --help on a terminal with
# no display at all.
version_line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/talvix" --version 2>"$work/version.err") || true
[[ "$version_line" =~ ^Orvanta\ [0-9.]+$ ]] || fail "talvix --version printed '$version_line' $(cat "$work/version.err")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/talvix" --help >"$work/help.out" 2>&1 ||
  fail "talvix --help failed: $(cat "$work/help.out")"
grep -q -- '--statistics' "$work/help.out" && grep -q -- '--extras' "$work/help.out" ||
  fail "talvix --help does not list --statistics and --extras: $(cat "$work/help.out")"

start_x
probe_game "$work/home" "$dir" "$dir/help/TALVIX/41002.html" $exec_line
echo "PASS: installed into $prefix, started from its desktop entry, read its sounds and manual there"
