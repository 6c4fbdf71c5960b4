#!/bin/sh
# The command side of commands/ in no circle of includes: the command
# table's types, its rows and their routines, the scroll bars, the family
# commands on a session, and the replay's host, context and drawing tools'
# forms.  The circles check_file_circles.sh still lists in commands/ run
# through the effects' table and the code that reads it (the table, its
# catalogue, log lines, ranges, panel and dispatch, and the table's own
# include of the replay), and are theirs to lose.
# Usage: command_side_circles.sh CHECK_FILE_CIRCLES SOURCE_DIR
set -u
CHECK=${1:?check_file_circles.sh}
SRC=${2:?the source tree}
circles=$(sh "$CHECK" "$SRC" commands | grep '^a circle of includes:')
bad=$(printf '%s\n' "$circles" |
    grep -E 'commands/(command_table|command_rows|command_routines|scroll_bar_event|session_commands|replay_forms|replay_context|replay_host)( |$)')
if [ -n "$bad" ]; then
    printf '%s\n' "$bad"
    exit 1
fi
echo "command_side_circles: the command side of commands/ includes one way"
