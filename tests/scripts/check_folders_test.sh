#!/bin/sh
# The folder-rule check on small made-up trees: a tree that keeps the rules,
# a forbidden include, cycles, folders the rules do not name, a bad rule.
# Usage: check_folders_test.sh PATH/TO/check_folders.sh
CHECK=${1:?the check script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME RULES [FILE=CONTENTS]...: a fresh tree with its rules file.
tree() {
    name=$1 rules=$2
    shift 2
    rm -rf "$work/$name"
    mkdir -p "$work/$name/src"
    printf '%b' "$rules" >"$work/$name/rules.txt"
    for entry in "$@"; do
        file=${entry%%=*}
        mkdir -p "$work/$name/src/$(dirname "$file")"
        printf '%b' "${entry#*=}" >"$work/$name/src/$file"
    done
}

# expect NAME STATUS TEXT...: the check of tree NAME ends with STATUS and its
# output holds every TEXT (one per line of the output).
expect() {
    name=$1 status=$2
    shift 2
    out=$(cd "$work/$name" && sh "$CHECK" src rules.txt 2>&1)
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

tree keeps "# comment\nui: core log\nlog: core\ncore:\n" \
    'ui/w.cpp=#include "ui/w.h"\n#include "log/l.h"\n#include <vector>\n#include "core/c.h"\n' \
    'ui/w.h=#pragma once\n#include "tbb/parallel_for.h"\n' \
    'log/l.h=  #  include "core/c.h"\n' \
    'core/c.h=#pragma once\n// #include "ui/w.h" is only a comment here\n'
expect keeps 0 "check_folders: the includes of src follow rules.txt"

tree forbidden "ui: core log\nlog: core\ncore:\n" \
    'ui/w.cpp=#include "core/c.h"\n' \
    'log/l.h=#include "core/c.h"\n\n#include "ui/w.h"\n' \
    'core/c.h=#pragma once\n'
expect forbidden 1 \
    'src/log/l.h:3: log may not include ui ("ui/w.h")' \
    "check_folders: 1 problem against rules.txt"

tree cycle "a: b\nb: c\nc: a\n" \
    'a/x.h=#include "b/y.h"\n' \
    'b/y.h=#include "c/z.h"\n' \
    'c/z.h=#include "a/x.h"\n'
expect cycle 1 \
    "the rules have a cycle: a -> b -> c -> a" \
    "the includes have a cycle: a -> b -> c -> a" \
    "check_folders: 2 problems against rules.txt"

tree rulecycle "a: b\nb: a\n" 'a/x.h=#include "b/y.h"\n' 'b/y.h=#pragma once\n'
expect rulecycle 1 "the rules have a cycle: a -> b -> a" "check_folders: 1 problem against rules.txt"

tree unnamed "a:\n" 'a/x.h=#include "b/y.h"\n' 'b/y.h=#include "a/x.h"\n' 'c/z.cpp=#include "a/x.h"\n'
expect unnamed 1 \
    "src/b: a folder the rules do not name" \
    "src/c: a folder the rules do not name" \
    'src/a/x.h:1: a may not include b ("b/y.h")'

tree badrule "a b c\na:\na: b\nb:\n" 'a/x.h=#pragma once\n'
expect badrule 1 "rules.txt:1: not \"folder: folders\": a b c" "rules.txt:3: a has a second line"

if [ "$failures" != 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check_folders: every case as expected"
