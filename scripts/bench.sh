#!/bin/sh
# Builds the benchmarks (Release) and prints our kernels beside libvips and
# the plain-copy floor, all timed in-process on the same pictures, then the
# ratios of bench/ratios.txt from this one run.  Extra arguments go to every
# benchmark (e.g. --benchmark_filter=Gauss).  The machine's other load shows
# in the numbers: compare the ratios of one run, not runs with each other.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh bench
JOBS=${JOBS:-4}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLOR_TESTS=OFF -DTESSELLOR_BENCH=ON
cmake --build build/bench -j "$JOBS"
results=build/bench/results
rm -rf "$results"
mkdir -p "$results"
for b in build/bench/bench/*_bench; do
    name=$(basename "$b")
    echo "== $name"
    "$b" --benchmark_min_time=0.2 --benchmark_out="$results/$name.txt" --benchmark_out_format=console "$@"
done
echo "== ratios (one run)"
awk -v ratios=bench/ratios.txt '
    FILENAME != ratios {
        # name, real time, its unit, cpu time, its unit, iterations, ...
        if ($3 !~ /^(ns|us|ms|s)$/) next
        scale = $3 == "ns" ? 1e-6 : $3 == "us" ? 1e-3 : $3 == "s" ? 1e3 : 1
        ms[$1] = $2 * scale
        next
    }
    /^#/ || NF == 0 { next }
    {
        split($0, r, "|")
        if (!(r[2] in ms) || !(r[3] in ms) || ms[r[3]] == 0) {
            printf "%-62s (not run)\n", r[1]
            next
        }
        ratio = ms[r[2]] / ms[r[3]]
        verdict = r[4] == "-" ? "" : (ratio <= r[4] + 0 ? "within " r[4] : "over " r[4])
        printf "%-62s %8.2f  %9.3f ms / %9.3f ms  %s\n", r[1], ratio, ms[r[2]], ms[r[3]], verdict
    }
' "$results"/*.txt bench/ratios.txt
