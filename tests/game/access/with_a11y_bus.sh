#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on Qt's xcb platform with accessibility on: a private Xvfb on a free display, a private
# runtime folder, a private session bus (dbus-run-session) and the accessibility bus on it. Everything it
# starts is stopped by its process id afterwards.
#   with_a11y_bus.sh PROGRAM [ARG...]
set -euo pipefail
. "$(dirname "$0")/../desktop/lib.sh"
need_tools Xvfb xdotool dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher
if [ -z "${TALVIX_A11Y_INNER:-}" ]; then
  work=$(mktemp -d)
  trap 'stop_all; rm -rf "$work"' EXIT
  start_x
  mkdir -p "$work/run" && chmod 700 "$work/run"
  env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" \
    TALVIX_A11Y_INNER=1 dbus-run-session -- "$0" "$@" 2>"$work/session.log" || {
    rc=$?
    grep -v "dbus-daemon\[" "$work/session.log" >&2 || true
    exit $rc
  }
  grep -v "dbus-daemon\[" "$work/session.log" >&2 || true
  exit 0
fi
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1200); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q unix: && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$@"
