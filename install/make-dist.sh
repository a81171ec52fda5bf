#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the installation set of Orvanta from a build's bin folder:
#   make-dist.sh BIN_DIR [OUT_DIR]   (OUT_DIR defaults to "dist")
# OUT_DIR/disk1/ then holds the installer, its INSTALL.INI and the game's files. A diskette holds plain
# files only, so the manual's folders help/BOOK/PAGE travel flat as BOOK-PAGE, their relative links
# rewritten to the flat names; the game finds them beside itself. Files of 4 KiB or more are SZDD-compressed
# with the last letter of their name stored in the header, when the compressed copy is smaller; a name
# without an extension keeps its name. The programs travel stripped, and PACKAGES.TXT beside INSTALL.INI
# lists the Debian packages they need at run time, worked out from the programs and the Qt platform plugins.
set -euo pipefail

bin=${1:?usage: make-dist.sh BIN_DIR [OUT_DIR]}
out=${2:-dist}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
icon=$here/../game/art/pictures/talvix.png
compress_from=4096

for f in install talvix TALVIX0.WAV TALVIX1.WAV TALVIX2.WAV TALVIX3.WAV TALVIX4.WAV; do
  [[ -f $bin/$f ]] || { echo "make-dist: $bin/$f is missing; build first" >&2; exit 1; }
done
command -v mscompress >/dev/null || { echo "make-dist: mscompress is missing (Debian package mscompress)" >&2; exit 1; }
command -v dpkg-shlibdeps >/dev/null || { echo "make-dist: dpkg-shlibdeps is missing (Debian package dpkg-dev)" >&2; exit 1; }

disk=$out/disk1
rm -rf "$out"
mkdir -p "$disk"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# put SOURCE NAME: copies SOURCE onto the diskette as NAME, compressed when it is large enough.
put() {
  local src=$1 name=$2 size packed= last
  size=$(stat -c %s "$src")
  if (( size < compress_from )); then
    cp "$src" "$disk/$name"
  else
    cp "$src" "$scratch/data"
    mscompress "$scratch/data"
    if (( $(stat -c %s "$scratch/data_") < size )); then
      last=${name: -1}
      if [[ $name == *.* && $name != .* ]]; then packed=${name%?}_; else packed=$name; fi
      printf "\\x$(printf %02x "'$last")" | dd of="$scratch/data_" bs=1 seek=9 count=1 conv=notrunc status=none
      mv "$scratch/data_" "$disk/$packed"
    else
      cp "$src" "$disk/$name"
    fi
    rm -f "$scratch/data" "$scratch/data_"
  fi
  chmod --reference="$src" "$disk/${packed:-$name}"
}

# The programs without their debug information.
strip -o "$scratch/install" "$bin/install"
strip -o "$scratch/talvix" "$bin/talvix"
cp "$scratch/install" "$disk/install"
chmod --reference="$bin/install" "$disk/install"
chmod --reference="$bin/talvix" "$scratch/talvix"
put "$scratch/talvix" talvix
for n in 0 1 2 3 4; do put "$bin/TALVIX$n.WAV" "TALVIX$n.WAV"; done
[[ -f $icon ]] && put "$icon" talvix.png

pages=0
for book in "$bin"/help/*/; do
  [[ -d $book ]] || continue
  b=$(basename "$book")
  for page in "$book"*; do
    [[ -f $page ]] || continue
    p=$(basename "$page")
    case $p in
      *.html|*.htm)
        # Relative links: "../OTHER/x" becomes "OTHER-x", a bare "x" becomes "BOOK-x"; addresses, anchors
        # and absolute paths stay as they are.
        B=$b perl -pe 's{\b(href|src)="\.\./([^"/:#]+)/([^"/:]+)"}{$1="$2-$3"}g;
                        s{\b(href|src)="(?![#/])([^"/:]+)"}{$1="$ENV{B}-$2"}g' "$page" > "$scratch/page"
        chmod --reference="$page" "$scratch/page"
        put "$scratch/page" "$b-$p" ;;
      *) put "$page" "$b-$p" ;;
    esac
    pages=$((pages + 1))
  done
done
(( pages > 0 )) || echo "make-dist: no manual pages in $bin/help; the set has no manual" >&2

# The program item, then one item for each book's index page that the set carries.
exe=talvix titles=Orvanta
[[ -f $disk/TALVIX-index.html || -f $disk/TALVIX-index.htm_ ]] && exe+="|TALVIX-index.html" titles+="|Orvanta Help"
[[ -f $disk/CATALOG-index.html || -f $disk/CATALOG-index.htm_ ]] && exe+="|CATALOG-index.html" titles+="|Catalog"

# "~/" is expanded by the installer to the user's home folder.
cat > "$disk/INSTALL.INI" <<INI
[Install]
InstallTitle=Orvanta
Dir=~/Orvanta
GroupTitle=Orvanta
ExeName=$exe
Exetitle=$titles
IconName=talvix.png
IconNumber=0
NumberOfFloppys=1
INI
# The run-time packages: those of the shared libraries the programs link (dpkg-shlibdeps reads them from
# the programs), the one that holds Qt's X11 platform plugin, which Qt loads at start (a Wayland desktop
# runs the programs through X11 too when its own plugin is missing), and the one of the SQLite driver that
# the round log opens.
mkdir -p "$scratch/deb/debian"
printf 'Source: talvix\n\nPackage: talvix\nArchitecture: any\n' > "$scratch/deb/debian/control"
depends=$(cd "$scratch/deb" && dpkg-shlibdeps -O -e"$scratch/talvix" -e"$scratch/install" 2>/dev/null)
depends=$(tr ',' '\n' <<< "${depends#shlibs:Depends=}" | sed 's/^ *//')
[[ -n $depends ]] || { echo "make-dist: dpkg-shlibdeps found no packages" >&2; exit 1; }
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || true)
{
  echo "$depends"
  for plugin in platforms/libqxcb.so sqldrivers/libqsqlite.so; do
    owner=$(dpkg -S "$plugins/$plugin" 2>/dev/null | sed 's/:.*//')
    # A package the libraries already name keeps its version constraint.
    if [[ -n $owner ]] && ! grep -q "^$owner\( \|$\)" <<< "$depends"; then echo "$owner"; fi
  done
} | sort -u > "$disk/PACKAGES.TXT"
echo "make-dist: $(ls "$disk" | wc -l) files in $disk"
