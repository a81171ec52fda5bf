#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's windows under a window manager that honours their hints (metacity in a private X server): what
# each window lets the player do, as the manager tells the X server. The main window can be minimised and
# not maximised; the payoff window, the About box and a notice can be neither.
#   test_allowed_actions.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool metacity xprop
[ -x "$build/bin/talvix" ] || { echo "SKIP: the game is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
start_metacity
home=$work/home

# check NAME ACTIONS WANTED...: each WANTED is ACTION (must be allowed) or !ACTION (must not be).
check() {
  local name=$1 actions=$2; shift 2
  for want in "$@"; do
    if [ "${want#!}" != "$want" ]; then
      grep -qx "_NET_WM_ACTION_${want#!}" <<<"$actions" && fail "$name allows ${want#!}: $(echo $actions)"
    else
      grep -qx "_NET_WM_ACTION_$want" <<<"$actions" || fail "$name does not allow $want: $(echo $actions)"
    fi
  done
  return 0
}

# look_at CAPTION KEYS WANTED...: opens the window by KEYS on the main window, checks it, closes it by Esc.
look_at() {
  local caption=$1 keys=$2; shift 2
  local first=${keys%% *} rest=
  [ "$first" = "$keys" ] || rest=${keys#* }
  press "$window" "$first"
  # shellcheck disable=SC2086 # the further keys, one word each
  [ -z "$rest" ] || xdotool key $rest
  local id actions
  id=$(wait_window "$caption") || fail "$keys opened no window captioned $caption"
  actions=$(allowed_actions "$id") || fail "$caption never got its allowed actions"
  check "$caption" "$actions" "$@"
  press "$id" Escape
  wait_for eval '! shown_window "$caption" >/dev/null' || fail "$caption did not close on Esc"
}

run_as_player "$home" "$build/bin/talvix"
window=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }
actions=$(allowed_actions "$window") || fail "the main window never got its allowed actions"
check "the main window" "$actions" MINIMIZE CLOSE MOVE '!MAXIMIZE_HORZ' '!MAXIMIZE_VERT'
look_at "Keno Payoffs" alt+v CLOSE MOVE '!MINIMIZE' '!MAXIMIZE_HORZ' '!MAXIMIZE_VERT'
look_at "About Orvanta" "alt+h a" CLOSE MOVE '!MINIMIZE' '!MAXIMIZE_HORZ' '!MAXIMIZE_VERT'
look_at "Information" alt+w CLOSE MOVE '!MINIMIZE' '!MAXIMIZE_HORZ' '!MAXIMIZE_VERT'
echo "PASS: metacity allows each window the actions of its frame"
