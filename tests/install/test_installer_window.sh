#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under a real window manager (openbox in a private X server): its outer frame, title bar
# and borders included, is centred on the screen.
#   test_installer_window.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/../game/desktop/lib.sh"
need_tools Xvfb xdotool openbox xprop xwininfo
[ -x "$build/bin/install" ] || { echo "SKIP: the installer is not built"; exit 77; }
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_x
start_openbox
mkdir -p "$work/disk"
cp "$build/bin/install" "$work/disk/install"
printf '[Install]\nInstallTitle=Centred\nDir=%s\n' "$work/target" >"$work/disk/INSTALL.INI"
run_as_player "$work/home" "$work/disk/install"
setup=$(wait_window "Centred Setup") || { cat "$work/programs.log"; fail "no installer window"; }
read -r fx fy fw fh < <(frame "$setup") || fail "the installer window was never framed"
want_x=$(( (1024 - fw) / 2 )) want_y=$(( (768 - fh) / 2 ))
[ "$fx $fy" = "$want_x $want_y" ] || fail "frame at $fx,$fy (${fw}x$fh), centred would be $want_x,$want_y"
echo "PASS: the installer's frame (${fw}x$fh) is centred at $fx,$fy"
