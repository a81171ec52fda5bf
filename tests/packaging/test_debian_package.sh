#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build, checks it as a distribution would (lintian, the
# AppStream and desktop entry validators, stripped programs, libraries found by dpkg-shlibdeps, icons at
# their sizes, manual pages), unpacks it into a scratch root and starts the game from there in a private
# X server, checking that it reads its wave files and its manual from the unpacked folder.
#   test_debian_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
. "$(dirname "$0")/../game/desktop/lib.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate file identify Xvfb xdotool strace
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/package/talvix_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/package"; fail "no $(basename "$deb")"; }

# Depends holds the libraries the programs link, as dpkg-shlibdeps found them, with their versions.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 'libstdc\+\+6' libqt6core6 libqt6widgets6 libmspack0; do
  grep -Eq "(^|, )$lib \\(>= [^)]+\\)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -Eq "(^|, )libqt6sql6-sqlite(,|$)" <<<"$depends" || fail "Depends lacks the round log's SQLite driver: $depends"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }
cat "$work/lintian.log"

root=$work/root
dpkg-deb -x "$deb" "$root"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
appstreamcli validate --no-net "${metainfo[0]}" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
grep -q '<content_attribute id="money-gambling">mild</content_attribute>' "${metainfo[0]}" || fail "no gambling rating"
grep -q "<release version=\"$version\"" "${metainfo[0]}" || fail "the metadata's release is not $version"
entry=$root/usr/share/applications/talvix.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
[ "$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry")" = /usr/games/talvix ] || fail "Exec does not name /usr/games/talvix"
grep -q '^install\.copy .* DEFAULT_SEVERITY \[WARNING\]' "$root/usr/share/qlogging-categories6/talvix.categories" ||
  fail "no logging categories in /usr/share/qlogging-categories6"

dir=$root/usr/lib/talvix
for program in "$dir/talvix" "$dir/install"; do
  file -b "$program" | grep -q 'ELF.*, stripped' || fail "$program is not a stripped program: $(file -b "$program")"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/talvix.png
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
for page in man6/talvix.6.gz man1/talvix-install.1.gz; do
  gzip -dc "$root/usr/share/man/$page" | grep -q "^\\.TH .* \"Talvix $version\"" || fail "manual page $page"
done
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/talvix/copyright" || fail "copyright names no GPL-3.0-or-later"

start_x
probe_game "$work/home" "$dir" "$dir/help/TALVIX/41002.html" "$root/usr/games/talvix"
echo "PASS: $(basename "$deb") checked, unpacked and started from its unpacked root"
