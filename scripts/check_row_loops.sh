#!/bin/sh
# Checks that the parallel loops of src/ go through ParallelRows or
# ParallelRowBlocks (core/row_progress.h): every other TBB loop must say why
# in a comment beginning "Not ParallelRows:" within the four lines above it.
# Usage: scripts/check_row_loops.sh [SOURCE_DIR]
set -e
if [ $# -eq 0 ]; then cd "$(dirname "$0")/.."; fi
SRC=${1:-src}
[ -d "$SRC" ] || { echo "check_row_loops: no folder $SRC" >&2; exit 2; }
found=$(
    find "$SRC" -name '*.h' -o -name '*.cpp' | sort | while read -r f; do
        case "$f" in */core/row_progress.h) continue ;; esac
        awk -v file="$f" '
            { line[NR] = $0 }
            /tbb::parallel_(for|reduce|invoke|for_each|scan|pipeline)[ \t]*\(/ {
                said = 0
                for (k = NR - 4; k < NR; k++) if (k > 0 && line[k] ~ /Not ParallelRows:/) said = 1
                if (!said) print file ":" NR ": a TBB loop that is neither ParallelRows nor says why not"
            }' "$f"
    done
)
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    exit 1
fi
echo "check_row_loops: every parallel loop of $SRC goes through ParallelRows or says why not"
