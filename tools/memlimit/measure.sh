#!/usr/bin/env bash
# The program short of memory, as a user meets it, on a release build and a
# real address-space limit, each run inside a private network and IPC
# namespace (tools/isolated.sh).
#
# Open and save (no mode): a big show (900,000 step records) opened and saved
# over another show in the real main window under each limit of a range
# (tools/memlimit), offscreen as the tests draw it, or with
# ORVANE_MEMLIMIT_PLATFORM=xcb on a virtual display of 1600 x 1000 (the X
# platform's own start needs some 40 MB more). Prints per limit what the open
# and the save did (done, or refused with the user's message), what became of
# the file saved over (as it was, or the whole new show, and no temporary
# left), and how the process ended: "ran to its end", or the signal or status
# it ended with by itself.
#
# actions: the main window on a show of 2.8 million step records on a
# virtual display of 1600 x 1000 lowers its own limit to what it uses, plus
# each room of the list given in MB (0 and 16 unless given), and takes
# File > Print... with the print dialog's Print, File > Print Preview twice,
# the plan's Add fixtures, the File menu opened and closed, and a Generate in
# the effects window; then, the limit lifted, Ctrl+S. Prints per room and
# run each command's outcome (done, refused with what the user was told,
# nothing happened), its time and the address space it took on top (with the
# room "none", its whole need). A command that ends the process by a
# signal, or never returns (FROZE), is noted, and a new process takes up the
# commands after it; the user closes what a refused click left open and
# Ctrl+S must write the show whole. With "filled", the heap's free chunks
# are taken before each command (past the program's allocator, whose
# reserve they would take too), which then starts with the room alone under
# a limit that stays where the first command found it.
#
# starts: Orvane and Nimbra Remote, as built, started from a copy of their
# folder under each limit of a range on a virtual display
# (tools/memlimit/one-start.sh): each must end by itself with a status, or
# show its main window, within 30 s; a box is answered with Return.
#
# actions and starts end with "all alive", or the failures: a process ended
# by a signal (or by itself while a command ran), frozen or hung, or a show
# that Ctrl+S did not write; then the exit status is 1.
# Usage: tools/memlimit/measure.sh [build dir] [first MB] [last MB] [step MB]
#        tools/memlimit/measure.sh actions [build dir] [runs] [room MB,...|none] [as-left|filled]
#        tools/memlimit/measure.sh starts [build dir] [first MB] [last MB] [step MB] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=open-save
case "${1:-}" in
    actions | starts) mode="$1"; shift ;;
esac
build="${1:-build/release}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
display=(xvfb-run -a -s '-screen 0 1600x1000x24')
# shellcheck source=tools/memlimit/last-error.sh
. tools/memlimit/last-error.sh
command -v prlimit >/dev/null || { echo "prlimit is missing (Debian's util-linux)" >&2; exit 1; }

need_display() {
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian's xvfb)" >&2; exit 1; }
}

# "ENDED BY SIGNAL <name>" for an exit status above 128.
signal_of() {
    echo "ENDED BY SIGNAL $(kill -l $(($1 - 128)) 2>/dev/null || echo $(($1 - 128)))"
}

open_save() {
    local first="${2:-96}" last="${3:-130}" step="${4:-2}"
    local program="$PWD/$build/tools/memlimit/orvane_memlimit"
    [ -x "$program" ] || { echo "no $program: build the release configuration first" >&2; exit 1; }
    local platform="${ORVANE_MEMLIMIT_PLATFORM:-offscreen}"
    local on=()
    if [ "$platform" = xcb ]; then
        need_display
        on=("${display[@]}")
    fi
    QT_QPA_PLATFORM=offscreen "$program" write "$work/pristine" 2>/dev/null
    printf '%-4s| %-32s| %-52s| %-52s| %-31s| %s\n' "MB" "start (small show)" "open (big show)" "save over the small show" "file saved over" "process"
    local mb
    for (( mb = first; mb <= last; mb += step )); do
        local run="$work/$mb" rc=0 out ended
        cp -a "$work/pristine" "$run"
        out=$(sh tools/isolated.sh "${on[@]}" env QT_QPA_PLATFORM="$platform" \
            timeout 600 prlimit --as=$((mb * 1024 * 1024)) "$program" run "$run" 2>"$run.err") || rc=$?
        case $rc in
            0) ended="ran to its end" ;;
            1) ended="toolkit could not start, said so" ;;
            3) ended="refused to start, said so" ;;
            124) ended="hung (stopped after 600 s)" ;;
            *) if (( rc > 128 )); then ended="ENDED BY ITSELF: signal $(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128)))"
               else ended="ENDED BY ITSELF: status $rc"; fi
               local error
               error=$(last_error "$run.err")
               [ -z "$error" ] || ended="$ended ($error)" ;;
        esac
        local open save started file
        open=$(printf '%s\n' "$out" | sed -n 's/^open: //p')
        save=$(printf '%s\n' "$out" | sed -n 's/^save: //p')
        started=$(printf '%s\n' "$out" | sed -n 's/^started: //p')
        [ -n "$started" ] || started="did not start"
        [ -n "$open" ] || open="-"
        [ -n "$save" ] || save="-"
        file=$(QT_QPA_PLATFORM=offscreen "$program" check "$run" 2>/dev/null | sed -n 's/^file: //p' || true)
        printf '%-4s| %-32s| %-52s| %-52s| %-31s| %s\n' "$mb" "$started" "$open" "$save" "$file" "$ended"
        rm -rf "$run" "$run.err"
    done
}

actions() {
    # With no room, Print is refused before its dialog; 16 MB take it to its painting.
    local runs="${2:-3}" rooms heap="${4:-as-left}"
    IFS=, read -r -a rooms <<<"${3:-0,16}"
    local program="$PWD/$build/tools/memlimit/orvane_memlimit"
    [ -x "$program" ] || { echo "no $program: build the release configuration first" >&2; exit 1; }
    need_display
    local fill=()
    case "$heap" in
        as-left) ;;
        filled) fill=(ORVANE_MEMLIMIT_FILL=1) ;;
        *) echo "heap: as-left or filled, not $heap" >&2; exit 2 ;;
    esac
    local commands
    read -r -a commands <<<"print preview preview-again add-fixtures file-menu generate"
    QT_QPA_PLATFORM=offscreen "$program" write-actions "$work/pristine" 2>/dev/null
    # The starter profiles beside the program, which the add-fixtures dialog lists.
    [ ! -d "$build/src/Profiles" ] || cp -a "$build/src/Profiles" "$work/pristine/"
    local failures=() room run
    printf '%-5s| %-4s| %-14s| %-100s| %7s| %s\n' "room" "run" "command" "outcome" "ms" "+MB"
    for room in "${rooms[@]}"; do
    for (( run = 1; run <= runs; ++run )); do
        local dir="$work/run$run" began=$SECONDS processes=0 limits=()
        cp -a "$work/pristine" "$dir"
        declare -A outcome=() took=() grew=()
        local remaining=("${commands[@]}")
        while :; do
            local list rc=0 out
            list=$(IFS=,; echo "${remaining[*]:-none}")
            out=$(sh tools/isolated.sh "${display[@]}" env QT_QPA_PLATFORM=xcb "${fill[@]}" \
                timeout 1200 "$program" actions "$dir" "$room" "$list" 2>"$dir.err") || rc=$?
            processes=$((processes + 1))
            local line name text started=""
            while IFS= read -r line; do
                name="${line%%: *}"
                text="${line#*: }"
                case "$name" in
                    start) started="$text" ;;
                    limit) limits+=("$text") ;;
                    froze) outcome[${text%% *}]="FROZE ${text#* }" ;;
                    opened) ;;
                    *) outcome[$name]=$(sed -E 's/ \([0-9]+ ms(, [^)]*)?\)$//' <<<"$text")
                       took[$name]=$(sed -En 's/.* \(([0-9]+) ms(, [^)]*)?\)$/\1/p' <<<"$text")
                       grew[$name]=$(sed -En 's/.* \([0-9]+ ms, \+([0-9.]+) MB\)$/\1/p' <<<"$text") ;;
                esac
            done <<<"$out"
            # The command under way when the process ended by itself.
            if (( rc > 128 )) && [ -n "$started" ]; then
                local error
                error=$(last_error "$dir.err")
                outcome[$started]="$(signal_of "$rc")${error:+ ($error)}"
            elif (( rc == 124 )) && [ -n "$started" ]; then
                outcome[$started]="FROZE (stopped after 1200 s)"
            elif (( rc != 0 && rc != 4 && rc != 5 )) && [ -n "$started" ] && [ -z "${outcome[$started]:-}" ]; then
                outcome[$started]="ENDED BY ITSELF, status $rc ($(last_error "$dir.err"))"
            elif (( rc != 0 && rc != 4 && rc != 5 )) && [ -z "$started" ]; then
                failures+=("room $room, run $run: the show did not open (status $rc: $(last_error "$dir.err"))")
                break
            fi
            # A process that ended in a command: the commands after it, in a new one.
            if (( rc == 0 || rc == 5 )) || [ -z "$started" ] || [ "$started" = "ctrl+s" ]; then
                break
            fi
            local next=() after=0 c
            for c in "${remaining[@]}"; do
                (( after )) && next+=("$c")
                [ "$c" = "$started" ] && after=1
            done
            remaining=("${next[@]}")
        done
        local c
        for c in "${commands[@]}" ctrl+s; do
            local text="${outcome[$c]:--}"
            printf '%-5s| %-4s| %-14s| %-100s| %7s| %s\n' "$room" "$run" "$c" "$text" "${took[$c]:-}" "${grew[$c]:-}"
            case "$text" in
                FROZE* | ENDED\ BY* | NOT\ * | -) failures+=("room $room, run $run, $c: $text") ;;
            esac
        done
        local joined
        joined=$(printf '%s\n' "${limits[@]}" | sort -u | sed ':a;N;$!ba;s/\n/ \/ /g')
        printf '%-5s| %-4s| %-14s| %s\n' "$room" "$run" "(run)" \
            "$processes process(es), $((SECONDS - began)) s; limit $joined"
        unset outcome took grew
        rm -rf "$dir" "$dir.err"
    done
    done
    report "${failures[@]}"
}

starts() {
    local first="${2:-90}" last="${3:-140}" step="${4:-10}" runs="${5:-3}"
    local programs=("$build/src/Orvane" "$build/src/NimbraRemote") p
    for p in "${programs[@]}"; do
        [ -x "$p" ] || { echo "no $p: build the release configuration first" >&2; exit 1; }
    done
    need_display
    command -v xdotool >/dev/null || { echo "xdotool is missing (Debian's xdotool)" >&2; exit 1; }
    # The program folder as installed: the programs, their profiles and system files.
    mkdir -p "$work/program"
    cp -a "$build/src/Orvane" "$build/src/NimbraRemote" "$work/program/"
    for p in Profiles System; do
        [ ! -d "$build/src/$p" ] || cp -a "$build/src/$p" "$work/program/"
    done
    local failures=() mb run
    printf '%-4s| %-4s| %-100s| %s\n' "MB" "run" "Orvane" "Nimbra Remote"
    for (( mb = first; mb <= last; mb += step )); do
        for (( run = 1; run <= runs; ++run )); do
            local cells=() name
            for name in Orvane NimbraRemote; do
                # Each start its own folder, so the settings it writes are its own.
                local dir="$work/$name-$mb-$run" out
                cp -al "$work/program" "$dir"
                # Main window title, splash title, close key.
                local windows=(NimbraRemote '' '')
                [ "$name" != Orvane ] || windows=('Quillon 512 - *' Orvane ctrl+w)
                out=$(sh tools/isolated.sh "${display[@]}" env QT_QPA_PLATFORM=xcb \
                    timeout 120 bash tools/memlimit/one-start.sh "$dir" "$name" "$mb" "${windows[@]}" 2>/dev/null \
                    | tail -n 1) || true
                [ -n "$out" ] || out="HUNG (no report)"
                cells+=("$out")
                case "$out" in
                    *HUNG* | *SIGNAL*) failures+=("$name at $mb MB, run $run: $out") ;;
                esac
                rm -rf "$dir"
            done
            printf '%-4s| %-4s| %-100s| %s\n' "$mb" "$run" "${cells[0]}" "${cells[1]}"
        done
    done
    report "${failures[@]}"
}

# The closing line, and the status: 1 when anything failed.
report() {
    if [ $# -eq 0 ]; then
        echo "all alive"
        return 0
    fi
    echo "FAILURES ($#):"
    printf '  %s\n' "$@"
    return 1
}

case "$mode" in
    open-save) open_save "$@" ;;
    actions) actions "$@" ;;
    starts) starts "$@" ;;
esac
