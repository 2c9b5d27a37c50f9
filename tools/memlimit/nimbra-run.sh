#!/usr/bin/env bash
# Nimbra Remote's run short of memory beside the real Orvane, on the display
# this runs on and in its network namespace (measure.sh nimbra runs it inside
# tools/isolated.sh and xvfb-run, so the two programs meet on loopback and
# nowhere else). Orvane starts from the program folder with its settings
# there (the remote-control server started with the program) on the large
# show; a box it shows meanwhile is answered with Return, as a user would,
# so its start goes on. nimbra_memlimit, beside it in the folder, then
# connects, lowers its own limit and takes the user's steps (its lines go to
# the output as they come). Last lines: "exit: <status>" of the remote's run
# (a signal as 128 + its number) with the last line of its error output, and
# what became of Orvane: "orvane: still running" (then ended by this script)
# or how it ended by itself.
# Usage: nimbra-run.sh <program folder> <show> [vmsize|filled|none]
set -uo pipefail
folder="$1"
show="$2"
limit="${3:-vmsize}"

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/memlimit/last-error.sh
. "$here/last-error.sh"
cd "$folder" || exit 2

./Orvane "$folder/$show" >"$folder/orvane.out" 2>"$folder/orvane.err" &
orvane=$!

# Orvane's boxes, answered while the remote runs.
answer_boxes() {
    local id title
    while kill -0 "$orvane" 2>/dev/null; do
        for id in $(xdotool search --onlyvisible --pid "$orvane" 2>/dev/null); do
            title=$(xdotool getwindowname "$id" 2>/dev/null)
            case "$title" in
                "Quillon 512 - "* | Orvane | "") ;;
                *) echo "$title" >>"$folder/orvane.boxes"
                   xdotool windowfocus "$id" 2>/dev/null
                   xdotool key --clearmodifiers Return 2>/dev/null ;;
            esac
        done
        sleep 1
    done
}
answer_boxes &
boxes=$!

rc=0
./nimbra_memlimit 127.0.0.1 "$limit" 2>"$folder/nimbra.err" || rc=$?
error=$(last_error "$folder/nimbra.err")
echo "exit: $rc${error:+ ($error)}"

if kill -0 "$orvane" 2>/dev/null; then
    echo "orvane: still running"
    kill -TERM "$orvane" 2>/dev/null
    wait "$orvane" 2>/dev/null
else
    status=0
    wait "$orvane" || status=$?
    echo "orvane: ENDED BY ITSELF, status $status ($(last_error "$folder/orvane.err"))"
fi
kill "$boxes" 2>/dev/null
wait "$boxes" 2>/dev/null
[ ! -s "$folder/orvane.boxes" ] || echo "orvane boxes: $(sort -u "$folder/orvane.boxes" | paste -sd, -)"
exit 0
