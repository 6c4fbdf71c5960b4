#!/bin/sh
# Renders resources/tessellor99.svg into the PNG icons of the hicolor theme
# (resources/icons/<N>x<N>/tessellor99.png), which are kept in the tree and
# installed beside the SVG.  Run it after changing the SVG; it installs
# rsvg-convert (librsvg2-bin) when it is missing.
set -e
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null 2>&1; then
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    $SUDO apt-get install -y -q --no-install-recommends librsvg2-bin
fi
for n in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "resources/icons/${n}x${n}"
    rsvg-convert -w "$n" -h "$n" -o "resources/icons/${n}x${n}/tessellor99.png" resources/tessellor99.svg
done
