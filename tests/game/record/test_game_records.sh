#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game itself records what it plays: started as a player starts it, in a private X server, it plays
# one round picked and staked from the keyboard and the mouse, and that round is the log's one row.
#   test_game_records.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/../desktop/lib.sh"
need_tools Xvfb xdotool sqlite3
[ -x "$build/bin/talvix" ] || { echo "SKIP: the game is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
home=$work/home
log=$home/.local/share/talvix/rounds.sqlite

run_as_player "$home" "$build/bin/talvix"
window=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }
# Spot 1, one credit, Start.
xdotool mousemove --window "$window" 34 92 click 1
press "$window" b
press "$window" Return
rounds() { sqlite3 "$log" 'SELECT count(*) FROM rounds' 2>/dev/null; }
settled() { [ "$(rounds)" = 1 ]; }
wait_for settled || { cat "$work/programs.log"; fail "the round played is not in $log (rounds: $(rounds))"; }
row=$(sqlite3 -separator ' ' "$log" 'SELECT id, picks, stake, credits + 1 - win, borrowed FROM rounds')
[ "$row" = "1 1 1 1000 1000" ] || fail "the round reads '$row'"
echo "PASS: the game recorded the round it played in $log"
