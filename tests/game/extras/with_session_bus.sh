#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a private session bus of its own, never the machine's: a dbus-daemon with a
# configuration that activates no services (so no real portal can start on it) and a private runtime
# folder. The bus ends with the program; dbus-run-session stops it.
#   with_session_bus.sh PROGRAM [ARG...]
set -euo pipefail
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing (package dbus)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR="$work/run" TALVIX_PRIVATE_BUS=1 \
  dbus-run-session --config-file="$work/bus.conf" -- "$@"
