#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `talvix --extras` on a private X server, as the desktop's "Play with Extras" starts it: the window opens
# and the choice is in extras.conf before anything else is done; TALVIX.INI is not written by it.
#   test_extras_option.sh TALVIX
set -euo pipefail
talvix=$1
. "$(dirname "$0")/../desktop/lib.sh"
need_tools Xvfb xdotool
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

start_x
home=$work/home
run_as_player "$home" "$talvix" --extras
wait_window Orvanta >/dev/null || fail "no window 'Orvanta' came up; $(cat "$work/programs.log")"
conf=$home/.config/talvix/extras.conf
wait_for grep -qsx 'Enabled=true' "$conf" || fail "extras.conf does not switch the extras on: $(cat "$conf" 2>&1)"
grep -qx '\[Extras\]' "$conf" || fail "extras.conf has no [Extras] section"
[ ! -e "$home/.config/TALVIX.INI" ] || fail "TALVIX.INI was written before the window closed"
echo "PASS: talvix --extras opened the window and kept the extras on in $conf"
