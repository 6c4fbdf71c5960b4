#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Works on a fresh Debian 12 (also a bare debootstrap) as root, or through sudo.
set -e
PKGS="build-essential cmake ninja-build pkg-config git ca-certificates
 qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
 libjpeg-dev libgif-dev libpng-dev libtiff-dev libtbb-dev libfftw3-dev
 libgtest-dev libgmock-dev libbenchmark-dev libvips-dev
 xvfb xauth x11-apps fonts-dejavu-core desktop-file-utils poppler-utils
 clang-14 libclang-rt-14-dev"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
