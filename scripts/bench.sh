#!/bin/sh
# Builds the benchmarks (Release) and prints our kernels beside libvips and
# the plain-copy floor, all timed in-process on the same pictures, then the
# ratios of bench/ratios.txt from this one run: each row's floor or peer (the
# durable copy of the file, a memcpy on as many threads as the row uses,
# libvips at its default threads and at one) is timed in the same run.
# Extra arguments go to every benchmark (e.g. --benchmark_filter=Gauss).  The
# machine's other load shows in the numbers: compare the ratios of one run,
# not runs with each other, nor times between machines.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh bench
JOBS=${JOBS:-4}
# BUILD names another Release build folder with the benchmarks on.
BUILD=${BUILD:-build/bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLOR_TESTS=OFF -DTESSELLOR_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"
results="$BUILD/results"
rm -rf "$results"
mkdir -p "$results"
for b in "$BUILD"/bench/*_bench; do
    name=$(basename "$b")
    echo "== $name"
    QUILT_SHEET="$results/quilt_sheet.png" "$b" --benchmark_min_time=0.2 --benchmark_out="$results/$name.txt" --benchmark_out_format=console "$@"
done
echo "== ratios (one run)"
# The machine the figures come from: the ratios carry over to another one,
# the times do not.
model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal:/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
echo "machine: ${model:-unknown processor}, $(nproc) cores, $memory, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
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
