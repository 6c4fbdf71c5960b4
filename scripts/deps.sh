#!/bin/sh
# Installs the Debian packages that building and running need, and with
# "test" (the test command) or "bench" (the benchmarks) the packages those
# need too.  Works on a fresh Debian 12 (also a bare debootstrap) as root, or
# through sudo.
#   sh scripts/deps.sh run     build and run the program (scripts/run.sh)
#   sh scripts/deps.sh test    also the tests, the validators and the fuzzers
#   sh scripts/deps.sh bench   also the benchmark library and libvips
# Without an argument: everything.  "--list KIND" prints the packages only.
set -e
LIST=""
if [ "$1" = "--list" ]; then LIST=1; shift; fi
RUN="build-essential cmake ninja-build pkg-config ca-certificates
 qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
 libjpeg-dev libgif-dev libpng-dev libtiff-dev libtbb-dev libfftw3-dev
 fonts-dejavu-core"
TEST="git libgtest-dev libgmock-dev xvfb xauth x11-apps xdotool desktop-file-utils
 appstream groff-base zsh fish poppler-utils clang-14 libclang-rt-14-dev"
BENCH="libbenchmark-dev libvips-dev"
case "${1:-all}" in
    run) PKGS="$RUN" ;;
    test) PKGS="$RUN $TEST" ;;
    bench) PKGS="$RUN $BENCH" ;;
    all) PKGS="$RUN $TEST $BENCH" ;;
    *) echo "deps.sh: run, test, bench or nothing (everything), not $1" >&2; exit 2 ;;
esac
if [ -n "$LIST" ]; then
    for p in $PKGS; do echo "$p"; done
    exit 0
fi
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
