#!/bin/sh
# Builds the libFuzzer targets with clang (warnings are errors) and runs each
# of them.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
#   SECONDS  how long each target runs (default 25); a long run: 3600
#   TARGET   bmp jpeg gif png webp tiff tga settings logline replay set
#            settings_effects (default: all)
# The corpus grows in build/fuzz/corpus/<target> from run to run; an input
# that crashes is saved in build/fuzz/artifacts/.  Keep it as a regression
# test: copy it into tests/fuzz/regressions/<target>/ (the test suite runs
# every file there through the same code), then fix the reader.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-25}
[ $# -gt 0 ] && shift
TARGETS=${*:-bmp jpeg gif png webp tiff tga settings logline replay set settings_effects}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
CXX_FUZZ=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}
CC_FUZZ=${CC_FUZZ:-$(command -v clang-14 || command -v clang)}
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
CC=$CC_FUZZ CXX=$CXX_FUZZ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSELLOR_FUZZ=ON -DTESSELLOR_TESTS=OFF -DTESSELLOR_WERROR=ON $LAUNCHER >/dev/null
cmake --build build/fuzz -j "$JOBS" --target fuzzers
rm -rf build/fuzz/seeds
sh scripts/fuzz_seeds.sh build/fuzz/seeds build/fuzz/tessellor
mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for t in $TARGETS; do
    mkdir -p "build/fuzz/corpus/$t"
    echo "fuzz_$t: $SECONDS_EACH s"
    if ! "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2560 \
        -detect_leaks=0 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t-" \
        "build/fuzz/corpus/$t" "build/fuzz/seeds/$t" "tests/fuzz/regressions/$t" \
        >"build/fuzz/fuzz_$t.log" 2>&1; then
        echo "fuzz_$t FOUND A PROBLEM: see build/fuzz/fuzz_$t.log and build/fuzz/artifacts/" >&2
        tail -40 "build/fuzz/fuzz_$t.log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::new_units_added" "build/fuzz/fuzz_$t.log" | tr '\n' ' '
        echo
    fi
done
exit $status
