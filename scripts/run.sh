#!/bin/sh
# Installs what is missing, builds the program (Release) and starts it.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh run
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLOR_TESTS=OFF
cmake --build build/release -j "$JOBS"
exec ./build/release/tessellor99 "$@"
