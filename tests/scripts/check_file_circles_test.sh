#!/bin/sh
# The check for circles of includes between the files of a folder, on small
# made-up trees: a tree without one, a circle through a header and its
# source file, a longer circle, a folder left out of the check.
# Usage: check_file_circles_test.sh PATH/TO/check_file_circles.sh
CHECK=${1:?the check script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME [FILE=CONTENTS]...: a fresh tree.
tree() {
    name=$1
    shift
    rm -rf "$work/$name"
    mkdir -p "$work/$name/src"
    for entry in "$@"; do
        file=${entry%%=*}
        mkdir -p "$work/$name/src/$(dirname "$file")"
        printf '%b' "${entry#*=}" >"$work/$name/src/$file"
    done
}

# expect NAME STATUS FOLDERS TEXT...: the check of tree NAME on FOLDERS ends
# with STATUS and its output holds every TEXT as a line.
expect() {
    name=$1 status=$2 folders=$3
    shift 3
    # shellcheck disable=SC2086
    out=$(cd "$work/$name" && sh "$CHECK" src $folders 2>&1)
    got=$?
    if [ "$got" != "$status" ]; then
        echo "FAIL $name: status $got, not $status"
        echo "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
    for text in "$@"; do
        if ! printf '%s\n' "$out" | grep -Fqx -- "$text"; then
            echo "FAIL $name: no line \"$text\" in"
            echo "$out" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    done
}

# A header and its source file are one part: files.cpp including files.h is no circle.
tree oneway \
    'io/files.h=#pragma once\n#include "io/errors.h"\n#include <vector>\n' \
    'io/files.cpp=#include "io/files.h"\n#include "io/codec.h"\n' \
    'io/codec.cpp=#include "io/codec.h"\n#include "io/errors.h"\n#include "core/c.h"\n' \
    'io/codec.h=#pragma once\n' 'io/errors.h=#pragma once\n'
expect oneway 0 io "check_file_circles: the files include each other one way"

# The codec includes the file reader, which includes the codec.
tree back \
    'io/files.cpp=#include "io/files.h"\n#include "io/codec.h"\n' \
    'io/files.h=#pragma once\n' \
    'io/codec.cpp=#include "io/codec.h"\n#include "io/files.h"\n' \
    'io/codec.h=#pragma once\n'
expect back 1 io "a circle of includes: io/codec -> io/files -> io/codec"

tree long \
    'a/x.h=#include "a/y.h"\n' 'a/y.cpp=#include "a/z.h"\n' 'a/z.h=#pragma once\n' 'a/z.cpp=#include "a/x.h"\n'
expect long 1 a "a circle of includes: a/x -> a/y -> a/z -> a/x"

# Only the folders named are read.
tree other \
    'a/x.h=#pragma once\n' \
    'b/p.h=#include "b/q.h"\n' 'b/q.h=#include "b/p.h"\n'
expect other 0 a "check_file_circles: the files include each other one way"
expect other 1 "a b" "a circle of includes: b/p -> b/q -> b/p"

[ "$failures" -eq 0 ] && echo "check_file_circles_test: all cases pass"
exit "$failures"
