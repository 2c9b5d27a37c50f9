#!/usr/bin/env bash
# One start of a program under an address-space limit, on the display this
# runs on (measure.sh runs it inside tools/isolated.sh and xvfb-run), as a
# user meets it: the program must end by itself with a status within the
# time given, or show its main window. A box gets Return, as a user answers
# it, and the program must then end or go on; a box over the main window
# (memory is low) is answered too, then the main window is closed with the
# key given (Orvane's Ctrl+W), else ended with SIGTERM.
# Prints one line: "started", "ended, status N", "ENDED BY SIGNAL <name>"
# (with the last line of the error output), or "HUNG" with what was on
# screen. The windows are told apart by their titles.
# Usage: one-start.sh <program folder> <program> <MB> <main title pattern> [splash title] [close key] [seconds]
set -uo pipefail
folder="$1"
program="$2"
mb="$3"
main_title="$4"
splash_title="${5:-}"
close_key="${6:-}"
wait_s="${7:-30}"
# After Return on a box, or the close of the main window.
end_s=10

here="$(cd "$(dirname "$0")" && pwd)"
cd "$folder" || exit 2
prlimit --as=$((mb * 1024 * 1024)) "./$program" 2>"$folder/stderr" &
pid=$!

# shellcheck source=tools/memlimit/last-error.sh
. "$here/last-error.sh"

# How the process ended, once it has; a status 0 of a close is "closed".
ending() {
    local closing="${1:-}" rc=0 error
    wait "$pid" || rc=$?
    error=$(last_error "$folder/stderr")
    if [ -n "$closing" ] && { (( rc == 0 )) || (( rc == 128 + 15 )); }; then
        echo "closed"
    elif (( rc > 128 )); then
        echo "ENDED BY SIGNAL $(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128)))${error:+ ($error)}"
    else
        echo "ended, status $rc${error:+ ($error)}"
    fi
}

# Waits up to end_s for the end; false when the process still runs.
ends_soon() {
    local tenth
    for (( tenth = 0; tenth < end_s * 10; ++tenth )); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null
}

# The visible windows of the process, one "id<tab>title" a line.
windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        printf '%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

press() {
    xdotool windowfocus "$1" 2>/dev/null
    xdotool key --clearmodifiers "$2" 2>/dev/null
}

answered=""
seen=""
deadline=$((SECONDS + wait_s))
while (( SECONDS < deadline )); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "${answered:+box \"$answered\" answered, then }$(ending)"
        exit 0
    fi
    while IFS=$'\t' read -r id title; do
        [ -n "$id" ] || continue
        # shellcheck disable=SC2053
        if [[ "$title" == $main_title ]]; then
            # Up, and still up a moment later, when it has drawn itself.
            sleep 2
            kill -0 "$pid" 2>/dev/null || { echo "window shown, then $(ending)"; exit 0; }
            # A box over it (memory is low) is read and answered first, as
            # the user does before closing the window.
            while IFS=$'\t' read -r box box_title; do
                [ -n "$box" ] && [ "$box" != "$id" ] || continue
                [[ "$box_title" != $main_title ]] || continue
                [ "$box_title" != "$splash_title" ] || continue
                answered="${answered:-$box_title}"
                press "$box" Return
                sleep 1
            done < <(windows)
            if [ -n "$close_key" ]; then
                press "$id" "$close_key"
            else
                kill -TERM "$pid" 2>/dev/null
            fi
            if ends_soon; then
                echo "${answered:+box \"$answered\" answered, then }started, then $(ending closing)"
            else
                kill -KILL "$pid" 2>/dev/null
                wait "$pid" 2>/dev/null
                echo "${answered:+box \"$answered\" answered, then }started, then HUNG at its close"
            fi
            exit 0
        fi
        if [ -n "$splash_title" ] && [ "$title" = "$splash_title" ]; then
            seen="the splash"
            continue
        fi
        # A box: what the user reads, answered as a user would.
        if [ -z "$answered" ]; then
            answered="$title"
            press "$id" Return
            if ends_soon; then
                echo "box \"$answered\" answered, then $(ending)"
                exit 0
            fi
        fi
    done < <(windows)
    sleep 0.5
done
on_screen=$(windows | cut -f2 | paste -sd, -)
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
error=$(last_error "$folder/stderr")
echo "HUNG after ${wait_s} s${answered:+ (box \"$answered\" answered)}, on screen: ${on_screen:-${seen:-no window}}${error:+ ($error)}"
