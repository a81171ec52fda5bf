#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on Qt's wayland platform against a private weston on its headless back end, with its
# own runtime folder and socket; weston is stopped by its own process id afterwards. The program may read
# the screen with weston-screenshooter.
#   with_weston.sh PROGRAM [ARG...]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
need_tools weston
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
socket=talvix-test
# Drawn by the CPU, so that the screen can be read back, and with the screenshooter (--debug) the test uses.
XDG_RUNTIME_DIR="$work/run" weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" \
  --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for test -S "$work/run/$socket" || { cat "$work/weston.log"; fail "weston did not start"; }
env -u DISPLAY XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
