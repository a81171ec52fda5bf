#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard after a message box under a real window manager (openbox in a private X server): the web-site
# window's box closed with Enter (the second browser missing, or the desktop's browser failing after Tab)
# closes the web-site window too, and the main window holds the keyboard again, every time: the next web-site
# window is opened by keys typed with no window given the focus by hand.
#   test_keyboard_after_box.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool openbox xprop xwininfo
[ -x "$build/bin/talvix" ] || { echo "SKIP: the game is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
start_openbox
mkdir -p "$work/home/.config" "$work/bin"
printf '[Settings]\r\nSound=0\r\n' >"$work/home/.config/TALVIX.INI"
# No browser at all: neither the second browser nor the desktop's opener finds one.
printf '#!/bin/sh\nexit 3\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:/usr/bin:/bin" BROWSER=none run_as_player "$work/home" "$build/bin/talvix"
main=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }
web_caption='Brivant on the Internet \[www.brivant.example\]'

# A window of the game other than these is active: the message box.
other_active() {
  local a
  a=$(active)
  [ "$a" != 0 ] && [ "$a" != "$(printf '%d' "$main")" ] && [ "$a" != "$(printf '%d' "$1")" ] &&
    xdotool getwindowname "$a" >/dev/null 2>&1
}

wait_for focus "$main" || fail "the main window never took the keyboard"
for try in $(seq 10); do
  # Keys as the player types them, to whichever window holds the keyboard; Qt hands the second to the open menu.
  xdotool key alt+h s
  web=$(wait_window "$web_caption") || fail "try $try: Help > Secure Online Orders opened no web-site window"
  wait_for is_active "$web" || fail "try $try: the web-site window never held the keyboard"
  if ((try % 2 == 0)); then xdotool key Tab; fi
  xdotool key Return
  wait_for other_active "$web" || fail "try $try: no message box took the keyboard"
  box=$(active)
  xdotool key Return
  wait_for gone "$box" || fail "try $try: Enter did not close the message box"
  wait_for gone "$web" || fail "try $try: the web-site window stayed open"
  wait_for is_active "$main" || fail "try $try: after the box, the active window is $(active), not the main window"
done
echo "PASS: after each of 10 message boxes the main window held the keyboard"
