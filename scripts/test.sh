#!/bin/sh
# Installs what is missing, checks the folder rule, builds the sanitizer
# test build (warnings are errors) and runs every test, then runs each fuzz
# target briefly.
# JOBS sets the build and test parallelism (default: every core); ccache is
# used when it is installed.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh test
# The folders of src/ include each other one way only (scripts/folder_rules.txt).
sh scripts/check_folders.sh
# Every parallel loop goes through ParallelRows or says why not.
sh scripts/check_row_loops.sh
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSELLOR_SANITIZE=ON -DTESSELLOR_TESTS=ON \
    -DTESSELLOR_WERROR=ON $LAUNCHER
cmake --build build/test -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir build/test --output-on-failure -j "$JOBS"
# A short run of every fuzz target (scripts/fuzz.sh) when clang is installed;
# FUZZ_SECONDS sets the seconds per target (default 20, 0 skips the run).
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
if [ "$FUZZ_SECONDS" != 0 ] && { command -v clang++-14 || command -v clang++; } >/dev/null 2>&1; then
    JOBS=$JOBS sh scripts/fuzz.sh "$FUZZ_SECONDS"
fi
