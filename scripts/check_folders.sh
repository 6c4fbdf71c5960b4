#!/bin/sh
# Checks that the folders of src/ include each other only as the rules allow.
# Usage: scripts/check_folders.sh [SOURCE_DIR [RULES_FILE]]
#   SOURCE_DIR  the tree to check (default: src)
#   RULES_FILE  the allowed folder graph (default: scripts/folder_rules.txt)
# Reads every `#include "folder/..."` of the .h and .cpp files one folder
# below SOURCE_DIR.  Fails (status 1) with a list of what is wrong: an include
# the rules do not allow, a folder the rules do not name, a cycle between
# folders (in the includes or in the rules themselves), a malformed rule.
set -e
if [ $# -eq 0 ]; then cd "$(dirname "$0")/.."; fi
SRC=${1:-src}
RULES=${2:-scripts/folder_rules.txt}
[ -d "$SRC" ] || { echo "check_folders: no folder $SRC" >&2; exit 2; }
[ -r "$RULES" ] || { echo "check_folders: cannot read $RULES" >&2; exit 2; }

# One line an include: "<file> <line> <own folder> <included folder> <included path>".
includes=$(
    cd "$SRC"
    for f in */*.h */*.cpp; do
        [ -f "$f" ] || continue
        awk -v file="$f" '
            /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\/[^"]*"/ {
                path = $0
                sub(/^[^"]*"/, "", path)
                sub(/".*$/, "", path)
                target = path
                sub(/\/.*$/, "", target)
                own = file
                sub(/\/.*$/, "", own)
                print file, FNR, own, target, path
            }' "$f"
    done
)

printf '%s\n' "$includes" | awk -v rules="$RULES" -v src="$SRC" '
    # Walks the graph `edge` from n; a grey node met again closes a cycle,
    # which is kept (once) in `cycles`.
    function visit(n, graph,    i, m, k, text) {
        colour[graph, n] = 1
        depth++
        stack[depth] = n
        for (i = 1; i <= nodes; i++) {
            m = node[i]
            if (!((graph, n, m) in edge)) continue
            if (colour[graph, m] == 1) {
                text = m
                for (k = depth; k >= 1 && stack[k] != m; k--) text = stack[k] " -> " text
                text = m " -> " text
                if (!((graph, text) in seen)) {
                    seen[graph, text] = 1
                    cycles[++cycleCount] = (graph == "r" ? "the rules" : "the includes") " have a cycle: " text
                }
            } else if (colour[graph, m] == 0) {
                visit(m, graph)
            }
        }
        depth--
        colour[graph, n] = 2
    }
    function addNode(n) {
        if (!(n in known)) {
            known[n] = 1
            node[++nodes] = n
        }
    }
    BEGIN {
        while ((getline line < rules) > 0) {
            ++lineNo
            sub(/#.*/, "", line)
            if (line ~ /^[ \t]*$/) continue
            if (line !~ /^[ \t]*[A-Za-z0-9_]+[ \t]*:/) {
                problems[++problemCount] = rules ":" lineNo ": not \"folder: folders\": " line
                continue
            }
            name = line
            sub(/^[ \t]*/, "", name)
            sub(/[ \t]*:.*$/, "", name)
            rest = line
            sub(/^[^:]*:/, "", rest)
            if (name in ruled) problems[++problemCount] = rules ":" lineNo ": " name " has a second line"
            ruled[name] = 1
            addNode(name)
            count = split(rest, deps, /[ \t]+/)
            for (i = 1; i <= count; i++) {
                if (deps[i] == "") continue
                allowed[name, deps[i]] = 1
                addNode(deps[i])
                if (deps[i] != name) edge["r", name, deps[i]] = 1
            }
        }
        close(rules)
    }
    NF >= 5 {
        file = $1; at = $2; own = $3; target = $4; path = $5
        if (!(own in ruled)) {
            if (!((own, "folder") in said)) {
                said[own, "folder"] = 1
                problems[++problemCount] = src "/" own ": a folder the rules do not name"
            }
            next
        }
        if (own == target) next
        if (!(target in ruled)) {
            # An include of a path outside src (a library header written with
            # quotes) names no folder of the tree.
            if (system("test -d \"" src "/" target "\"") != 0) next
            if (!((target, "folder") in said)) {
                said[target, "folder"] = 1
                problems[++problemCount] = src "/" target ": a folder the rules do not name"
            }
        }
        addNode(target)
        edge["i", own, target] = 1
        if (!((own, target) in allowed))
            problems[++problemCount] = src "/" file ":" at ": " own " may not include " target " (\"" path "\")"
    }
    END {
        for (g = 1; g <= 2; g++) {
            graph = g == 1 ? "r" : "i"
            for (i = 1; i <= nodes; i++)
                if (colour[graph, node[i]] == 0) visit(node[i], graph)
        }
        for (i = 1; i <= problemCount; i++) print problems[i]
        for (i = 1; i <= cycleCount; i++) print cycles[i]
        total = problemCount + cycleCount
        if (total > 0) {
            print "check_folders: " total " problem" (total == 1 ? "" : "s") " against " rules
            exit 1
        }
        print "check_folders: the includes of " src " follow " rules
    }'
