#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installation set as a player uses it: `make dist`'s set is installed by its own installer in a
# private X server (Enter presses Install), every menu entry it writes is valid, and the game started by
# its entry's Exec line reads its wave files and its manual from the folder it was installed to.
#   test_installation_set.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool strace desktop-file-validate mscompress
[ -x "$build/bin/talvix" ] && [ -x "$build/bin/install" ] || { echo "SKIP: the programs are not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

bash "$src/install/make-dist.sh" "$build/bin" "$work/dist" >"$work/dist.log" 2>&1 || { cat "$work/dist.log"; fail "make-dist"; }
home=$work/home
start_x
run_as_player "$home" "$work/dist/disk1/install"
setup=$(wait_window "Orvanta Setup") || { cat "$work/programs.log"; fail "no installer window"; }
press "$setup" Return

entries=$home/.local/share/applications
# The group is done once it holds an entry for each item that INSTALL.INI lists.
items=$(sed -n 's/^ExeName=//p' "$work/dist/disk1/INSTALL.INI" | tr '|' '\n' | wc -l)
all_entries() { [ "$(cat "$entries"/*/*.desktop 2>/dev/null | grep -c '^\[Desktop Entry\]')" -ge "$items" ]; }
wait_for all_entries || { cat "$work/programs.log"; fail "the group's $items menu entries were not all written"; }
game_entry=$(grep -l -E '^Exec=.*/talvix$' "$entries"/*/*.desktop 2>/dev/null | head -n 1)
[ -n "$game_entry" ] || { cat "$work/programs.log"; fail "no menu entry for the game was written"; }
for e in "$entries"/*/*.desktop; do desktop-file-validate "$e" || fail "desktop-file-validate $e"; done

dir=$home/Orvanta
exec_line=$(sed -n 's/^Exec=//p' "$game_entry")
[ "$exec_line" = "$dir/talvix" ] || fail "the entry starts '$exec_line', not the installed game"
probe_game "$home" "$dir" "$dir/TALVIX-41002.html" $exec_line
echo "PASS: the set installed into $dir with its menu entries; the game started from its entry read its sounds and manual there"
