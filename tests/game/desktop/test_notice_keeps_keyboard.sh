#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A notice keeps the keyboard under a window manager that hands it to whatever is clicked (metacity in a
# private X server, at pixel ratio 1.5): a click on the board while the notice is open leaves the notice
# active, and Enter closes it, every time.
#   test_notice_keeps_keyboard.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool metacity xprop xwininfo
[ -x "$build/bin/talvix" ] || { echo "SKIP: the game is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
start_metacity
mkdir -p "$work/home/.config"
printf '[Settings]\r\nSound=0\r\n' >"$work/home/.config/TALVIX.INI"
QT_SCALE_FACTOR=1.5 run_as_player "$work/home" "$build/bin/talvix"
main=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }

notice_active() { local a; a=$(active); [ "$a" != 0 ] && [ "$a" != "$(printf '%d' "$main")" ] && xdotool getwindowname "$a" >/dev/null 2>&1; }

wait_for focus "$main" || fail "the main window never took the keyboard"
for try in $(seq 5); do
  # Enter is Start: with no spot picked it opens the notice.
  xdotool key Return
  wait_for notice_active || fail "try $try: no notice took the keyboard"
  box=$(active)
  [ "$(xdotool getwindowname "$box")" = Information ] || fail "try $try: the active window is not the notice"
  # A click on the board, away from the notice, which stands in the middle of the screen.
  xdotool mousemove --window "$main" 40 100 click 1
  sleep 1
  wait_for is_active "$box" || fail "try $try: after a click on the board the active window is $(active), not the notice"
  xdotool key Return
  wait_for gone "$box" || fail "try $try: Enter did not close the notice after a click on the board"
  wait_for is_active "$main" || fail "try $try: after the notice, the active window is $(active), not the main window"
done
echo "PASS: after a click on the board each of 5 notices kept the keyboard and closed with Enter"
