#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a real window manager (openbox in a private X server): without a settings file the outer
# frame is centred on the screen; three Exit-and-start cycles bring the frame back to the same place with
# the same Left and Top, title bar on the screen; the payoff window's frame opens at the main window's
# start position, and minimised it neither hides itself alone nor leaves the board waiting.
#   test_window_manager.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool openbox xprop xwininfo
[ -x "$build/bin/talvix" ] || { echo "SKIP: the game is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
start_openbox
home=$work/home
ini=$home/.config/TALVIX.INI

# start_game: starts the game; sets `window` to its main window's id once it is shown.
start_game() {
  run_as_player "$home" "$build/bin/talvix"
  game_pid=${pids[-1]}
  window=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }
}

# exit_game WINDOW: File > Exit, and waits for the program to end.
exit_game() {
  press "$1" alt+f
  xdotool key x
  wait_for ended "$game_pid" || fail "the game did not end after File > Exit"
}

start_game
read -r fx fy fw fh < <(frame "$window") || fail "the main window was never framed"
want_x=$(( (1024 - fw) / 2 )) want_y=$(( (768 - fh) / 2 ))
[ "$fx $fy" = "$want_x $want_y" ] || fail "first start: frame at $fx,$fy (${fw}x$fh), centred would be $want_x,$want_y"
start="$fx $fy"

# The payoff window's frame stands where the main window's frame started.
press "$window" alt+v
payoffs=$(wait_window "Keno Payoffs") || fail "View Payoffs opened no window"
read -r px py _ _ < <(frame "$payoffs") || fail "the payoff window was never framed"
[ "$px $py" = "$start" ] || fail "payoff window frame at $px,$py, main window started at $start"

# openbox lets the player minimise the payoff window whatever its hints. The main window goes with it, and
# comes back with it; once the payoff window is closed, the board takes input again.
hidden() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xdotool windowminimize "$payoffs"
wait_for hidden "$window" || true
hidden "$window" || fail "the payoff window was minimised and the main window stayed, waiting on it"
xdotool windowactivate "$window" 2>/dev/null || true
shown_again() { viewable "$payoffs" && ! hidden "$payoffs"; }
wait_for shown_again || true
shown_again || fail "restoring the main window did not bring the payoff window back"
press "$payoffs" Escape
wait_for eval '! shown_window "Keno Payoffs" >/dev/null' || fail "the payoff window did not close"
press "$window" alt+v
again=$(wait_window "Keno Payoffs") || fail "after the payoff window was restored and closed, the board took no input"
press "$again" Escape
wait_for eval '! shown_window "Keno Payoffs" >/dev/null' || fail "the payoff window did not close"
exit_game "$window"

for cycle in 1 2 3; do
  [ -f "$ini" ] || fail "cycle $cycle: Exit wrote no settings file"
  left=$(ini_value "$ini" Left) top=$(ini_value "$ini" Top)
  [ "$left $top" = "$start" ] || fail "cycle $cycle: Left/Top saved as $left,$top, the frame was at $start"
  start_game
  read -r fx fy _ _ < <(frame "$window") || fail "cycle $cycle: the main window was never framed"
  [ "$fx $fy" = "$start" ] || fail "cycle $cycle: frame at $fx,$fy, it was at $start before"
  [ "$fy" -ge 0 ] || fail "cycle $cycle: the title bar is above the screen"
  exit_game "$window"
done
echo "PASS: frame centred at $start, kept through three starts; the payoff window opened there and came back with the main window"
