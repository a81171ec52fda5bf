#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on Qt's xcb platform on a private Xvfb on a free display, its screen large enough for the
# main window at ratio 2, with a private runtime folder; the server is stopped by its process id afterwards.
#   with_xvfb.sh PROGRAM [ARG...]
set -euo pipefail
. "$(dirname "$0")/../desktop/lib.sh"
need_tools Xvfb xdotool
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x 1600x1200x24
mkdir -p "$work/run" && chmod 700 "$work/run"
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$@"
