#!/bin/sh
# scripts/deps.sh: running the program installs only what building and
# running need; the test command adds the test tools; nothing is lost.
set -e
DEPS=$1
run=$(sh "$DEPS" --list run)
test=$(sh "$DEPS" --list test)
all=$(sh "$DEPS" --list)
fail() { echo "deps_test: $*" >&2; exit 1; }
for p in qt6-base-dev libjpeg-dev libgif-dev libtbb-dev libfftw3-dev libtiff-dev cmake fonts-dejavu-core; do
    echo "$run" | grep -qx "$p" || fail "running needs $p"
done
for p in clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libvips-dev xvfb appstream; do
    echo "$run" | grep -qx "$p" && fail "running installs $p, which only testing or benchmarks need"
done
for p in libgtest-dev libgmock-dev clang-14 xvfb appstream desktop-file-utils qt6-base-dev; do
    echo "$test" | grep -qx "$p" || fail "the test command needs $p"
done
for p in $run $test libbenchmark-dev libvips-dev; do
    echo "$all" | grep -qx "$p" || fail "everything lacks $p"
done
if sh "$DEPS" --list bogus 2>/dev/null; then fail "an unknown kind is accepted"; fi
echo "deps_test: ok"
