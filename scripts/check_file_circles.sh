#!/bin/sh
# Checks that the files of the given folders of src/ include each other one
# way: a file's pair (name.h and name.cpp) counts as one part, and no part may
# reach itself again through the parts it includes.
# Usage: scripts/check_file_circles.sh SOURCE_DIR FOLDER...
#   e.g. scripts/check_file_circles.sh src io
# Fails (status 1) with each circle found, as "a -> b -> a".
set -e
SRC=${1:?the source tree}
shift
[ $# -gt 0 ] || { echo "check_file_circles: name at least one folder" >&2; exit 2; }
[ -d "$SRC" ] || { echo "check_file_circles: no folder $SRC" >&2; exit 2; }

# One line an include between parts: "<part> <included part>".
edges=$(
    cd "$SRC"
    for folder in "$@"; do
        [ -d "$folder" ] || { echo "check_file_circles: no folder $SRC/$folder" >&2; exit 2; }
        for f in "$folder"/*.h "$folder"/*.cpp; do
            [ -f "$f" ] || continue
            awk -v file="$f" '
                /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/ {
                    path = $0
                    sub(/^[^"]*"/, "", path)
                    sub(/".*$/, "", path)
                    part = file
                    sub(/\.[^.\/]*$/, "", part)
                    sub(/\.[^.\/]*$/, "", path)
                    if (path != part) print part, path
                }' "$f"
        done
    done
)

printf '%s\n' "$edges" | awk '
    function visit(n,    i, m, k, text) {
        colour[n] = 1
        stack[++depth] = n
        for (i = 1; i <= outs[n]; i++) {
            m = out[n, i]
            if (colour[m] == 1) {
                text = m
                for (k = depth; k >= 1 && stack[k] != m; k--) text = stack[k] " -> " text
                text = m " -> " text
                if (!(text in seen)) {
                    seen[text] = 1
                    circles[++count] = text
                }
            } else if (colour[m] == 0 && (m in known)) {
                visit(m)
            }
        }
        depth--
        colour[n] = 2
    }
    NF == 2 {
        if (!(($1, $2) in edge)) {
            edge[$1, $2] = 1
            out[$1, ++outs[$1]] = $2
        }
        if (!($1 in known)) {
            known[$1] = 1
            node[++nodes] = $1
        }
    }
    END {
        for (i = 1; i <= nodes; i++)
            if (colour[node[i]] == 0) visit(node[i])
        for (i = 1; i <= count; i++) print "a circle of includes: " circles[i]
        if (count > 0) exit 1
        print "check_file_circles: the files include each other one way"
    }'
