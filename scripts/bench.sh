#!/bin/sh
# Builds the benchmarks (Release) and prints our kernels beside libvips and
# the plain-copy floor, all timed in-process on the same pictures.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLOR_TESTS=OFF -DTESSELLOR_BENCH=ON
cmake --build build/bench -j "$JOBS"
for b in build/bench/bench/*_bench; do
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2 "$@"
done
