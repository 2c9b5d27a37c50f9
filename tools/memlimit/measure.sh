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
# each room of the list given in MB (0 and 16 unless given; "none" for no
# limit, where "+MB" is a command's whole need), and takes its commands
# through the real menus, tool bar and buttons: File > Print... with the
# print dialog's Print, File > Print Preview twice, the plan's Add fixtures,
# the File menu opened and closed, Tools > Live Board left by the board's
# Exit, Tools > Options closed with Cancel, the stand-alone page and the DMX
# levels window opened and closed by their entry and button, File > Open,
# File > Save As and the patch's save with the real file dialog closed with
# Escape, Help > About and the shortcuts list closed, and a Generate in the
# effects window (or only the commands listed); then, the limit lifted,
# Ctrl+S. Prints per room and run each command's outcome (done, refused with
# what the user was told, nothing happened), its time and the address space
# it took on top. A command that ends the process by a signal, or never
# returns (FROZE), is noted, and a new process takes up the commands after
# it; the user closes what a refused click left open and Ctrl+S must write
# the show whole. With "filled", the heap's free chunks are taken before
# each command (past the program's allocator, whose reserve they would take
# too), which then starts with the room alone under a limit that stays
# where the first command found it.
#
# scenarios: what a user does once memory is short, each run a fresh process
# on the same show and display with a scene chosen and one new step added
# through the steps' Add and not saved, the limit then at what the process
# uses (no room). "live": a click on a step row, Tools > Live Board, the
# board's Exit, Ctrl+S. "again": a click on a step row (the reserve goes
# back), the limit lowered again to what the process then uses, the File
# menu, Ctrl+S, another scene's row. "mixed": thirty steps at the one limit,
# cycling through the rows, the menus, the live board and its Exit, the
# dialogs, the DMX levels window, the file dialogs, the print preview, the
# plan's Add fixtures, Ctrl+S, context menus and Escape. Each step is
# answered within 10 s by what it is for ("done"), by a box (its title and
# text), or by nothing: "SILENT, NO ANSWER IN 10 s", with whether the input
# reached its widget at all. Then, the limit lifted, the user closes what
# stayed open and Ctrl+S must write the show whole with the new step.
#
# nimbra: Nimbra Remote at its own limit beside the real Orvane, both in one
# namespace on one virtual display (tools/memlimit/nimbra-run.sh): Orvane,
# as built, from a copy of its folder whose settings start the remote-control
# server with the program, on the large show; the remote, started as its
# main starts it, aimed at loopback from its settings page, waits for the
# full state, opens its scenes page and lowers its limit to what it uses
# ("filled": and the heap's free chunks taken before each step; "none": no
# limit, to see the steps answered with memory), then ten wheel
# turns over the scene list, a press on a scene, a resize by the window
# system and a refresh of the full state from the side menu, each answered
# within 10 s; last "alive", or how the remote ended.
#
# starts: Orvane and Nimbra Remote, as built, started from a copy of their
# folder under each limit of a range on a virtual display
# (tools/memlimit/one-start.sh): each must end by itself with a status, or
# show its main window, within 30 s; a box is answered with Return.
#
# actions, starts and nimbra end with "all alive", scenarios with "all
# answered", or the failures: a process ended by a signal (or by itself
# while a command ran), frozen or hung, a step not answered, or a show
# that Ctrl+S did not write; then the exit status is 1.
# Usage: tools/memlimit/measure.sh [build dir] [first MB] [last MB] [step MB]
#        tools/memlimit/measure.sh actions [build dir] [runs] [room MB,...|none] [as-left|filled] [command,...]
#        tools/memlimit/measure.sh scenarios [build dir] [runs] [live,again,mixed]
#        tools/memlimit/measure.sh nimbra [build dir] [runs] [vmsize|filled|none]
#        tools/memlimit/measure.sh starts [build dir] [first MB] [last MB] [step MB] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=open-save
case "${1:-}" in
    actions | scenarios | nimbra | starts) mode="$1"; shift ;;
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

# Each program given, built.
need_built() {
    local p
    for p in "$@"; do
        [ -x "$p" ] || { echo "no $p: build the release configuration first" >&2; exit 1; }
    done
}

# The program folder as installed: the programs given, their profiles and
# system files.
program_folder() {
    mkdir -p "$work/program"
    cp -a "$@" "$work/program/"
    local p
    for p in Profiles System; do
        [ ! -d "$build/src/$p" ] || cp -a "$build/src/$p" "$work/program/"
    done
}

# "ENDED BY SIGNAL <name>" for an exit status above 128.
signal_of() {
    echo "ENDED BY SIGNAL $(kill -l $(($1 - 128)) 2>/dev/null || echo $(($1 - 128)))"
}

open_save() {
    local first="${2:-170}" last="${3:-230}" step="${4:-5}"
    local program="$PWD/$build/tools/memlimit/orvane_memlimit"
    need_built "$program"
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
    need_built "$program"
    need_display
    local fill=()
    case "$heap" in
        as-left) ;;
        filled) fill=(ORVANE_MEMLIMIT_FILL=1) ;;
        *) echo "heap: as-left or filled, not $heap" >&2; exit 2 ;;
    esac
    local commands
    IFS=, read -r -a commands <<<"${5:-print,preview,preview-again,add-fixtures,file-menu,live-board,options,stand-alone,dmx-levels,open-dialog,save-as-dialog,about,shortcuts,save-patch,generate}"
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
    report "all alive" "${failures[@]}"
}

# One row of a scenario's table from a line of its run, "<step>: <answer> (<ms> ms)";
# a failure when the step was not answered.
scenario_row() {
    local who="$1" run="$2" line="$3" name text ms
    name="${line%%: *}"
    text="${line#*: }"
    ms=$(sed -En 's/.* \(([0-9]+) ms\)$/\1/p' <<<"$text")
    text=$(sed -E 's/ \([0-9]+ ms\)$//' <<<"$text")
    printf '%-8s| %-4s| %-15s| %-120s| %6s\n' "$who" "$run" "$name" "$text" "$ms"
    case "$text" in
        *"NO ANSWER"* | FROZE* | ENDED\ BY* | NOT* ) failures+=("$who, run $run, $name: $text") ;;
    esac
}

# How a run's process ended, as a row for the step under way, when it
# ended by a signal, was stopped or ended by itself with a status.
ended_row() {
    local who="$1" run="$2" rc="$3" started="$4" err="$5" limit_s="$6"
    if (( rc > 128 )); then
        local error
        error=$(last_error "$err")
        scenario_row "$who" "$run" "${started:-start}: $(signal_of "$rc")${error:+ ($error)}"
    elif (( rc == 124 )); then
        scenario_row "$who" "$run" "${started:-start}: FROZE (stopped after $limit_s s)"
    fi
}

scenarios() {
    local runs="${2:-3}" names
    IFS=, read -r -a names <<<"${3:-live,again,mixed}"
    local program="$PWD/$build/tools/memlimit/orvane_memlimit"
    need_built "$program"
    need_display
    QT_QPA_PLATFORM=offscreen "$program" write-actions "$work/pristine" 2>/dev/null
    [ ! -d "$build/src/Profiles" ] || cp -a "$build/src/Profiles" "$work/pristine/"
    local failures=() name run
    printf '%-8s| %-4s| %-15s| %-120s| %6s\n' "scenario" "run" "step" "answer" "ms"
    for name in "${names[@]}"; do
    for (( run = 1; run <= runs; ++run )); do
        local dir="$work/$name-$run" began=$SECONDS processes=0 first=0 statuses=()
        # A mixed run that froze or ended in a step takes up the steps after
        # it in a new process, as "actions" does, with a new step of its own.
        while :; do
            local rc=0 out line started="" saved="" given=0
            rm -rf "$dir"
            cp -a "$work/pristine" "$dir"
            out=$(sh tools/isolated.sh "${display[@]}" env QT_QPA_PLATFORM=xcb \
                timeout 900 "$program" scenario "$dir" "$name" "$first" 2>"$dir.err") || rc=$?
            processes=$((processes + 1))
            statuses+=("$rc")
            while IFS= read -r line; do
                [ -n "$line" ] || continue
                case "${line%%: *}" in
                    start) started="${line#*: }"
                        case "$started" in close | save) ;; *) given=$((given + 1)) ;; esac ;;
                    opened | change | limit) printf '%-8s| %-4s| %-15s| %s\n' "$name" "$run" "(${line%%: *})" "${line#*: }" ;;
                    froze) scenario_row "$name" "$run" "$(sed -E 's/^froze: ([^ ]+) (.*)$/\1: FROZE \2/' <<<"$line")" ;;
                    save) saved=1; scenario_row "$name" "$run" "$line" ;;
                    *) scenario_row "$name" "$run" "$line" ;;
                esac
            done <<<"$out"
            ended_row "$name" "$run" "$rc" "$started" "$dir.err" 900
            if [ -z "$saved" ]; then
                failures+=("$name, run $run: the show was not saved at the end (status $rc${started:+, in $started})")
            fi
            # Ended in a step of a mixed run (the watchdog's status 4, a
            # signal, or the time-out), with steps after it: a new process.
            if [ "$name" != mixed ] || [ -n "$saved" ] || (( given == 0 )) \
                || { (( rc != 4 && rc != 124 )) && (( rc <= 128 )); }; then
                break
            fi
            first=$((first + given))
        done
        printf '%-8s| %-4s| %-15s| %s\n' "$name" "$run" "(run)" \
            "$processes process(es), $((SECONDS - began)) s, status $(IFS=/; echo "${statuses[*]}")"
        rm -rf "$dir" "$dir.err"
    done
    done
    report "all answered" "${failures[@]}"
}

nimbra() {
    local runs="${2:-3}" limit="${3:-vmsize}"
    case "$limit" in
        vmsize | filled | none) ;;
        *) echo "limit: vmsize, filled or none, not $limit" >&2; exit 2 ;;
    esac
    need_built "$build/src/Orvane" "$build/tools/memlimit/nimbra_memlimit" "$build/tools/memlimit/orvane_memlimit"
    need_display
    command -v xdotool >/dev/null || { echo "xdotool is missing (Debian's xdotool)" >&2; exit 1; }
    # Beside Orvane the remote's run, the large show and settings that start
    # the remote-control server.
    program_folder "$build/src/Orvane" "$build/tools/memlimit/nimbra_memlimit"
    QT_QPA_PLATFORM=offscreen "$build/tools/memlimit/orvane_memlimit" write-actions "$work/program" remote 2>/dev/null
    local failures=() run
    printf '%-8s| %-4s| %-15s| %-120s| %6s\n' "program" "run" "step" "answer" "ms"
    for (( run = 1; run <= runs; ++run )); do
        local dir="$work/nimbra-$run" out line started="" ended="" froze="" began=$SECONDS
        cp -a "$work/program" "$dir"
        out=$(sh tools/isolated.sh "${display[@]}" env QT_QPA_PLATFORM=xcb \
            timeout 900 bash tools/memlimit/nimbra-run.sh "$dir" "Projects/Large show.dv2" "$limit" 2>/dev/null) || true
        while IFS= read -r line; do
            [ -n "$line" ] || continue
            case "${line%%: *}" in
                start) started="${line#*: }" ;;
                connected | limit) printf '%-8s| %-4s| %-15s| %s\n' "nimbra" "$run" "(${line%%: *})" "${line#*: }"
                    [[ "$line" != "connected: NOT"* ]] || ended="not connected, ${line#*: }" ;;
                froze) froze="FROZE ${line#* * }"
                    printf '%-8s| %-4s| %-15s| %s\n' "nimbra" "$run" "${started:-start}" "$froze" ;;
                end) ended="${line#*: }" ;;
                exit)
                    local rc error=""
                    rc=$(sed -E 's/^exit: ([0-9]+).*/\1/' <<<"$line")
                    [[ "$line" != *"("* ]] || error=" (${line#*(}"
                    if (( rc > 128 )); then
                        # A failure once, at the end.
                        printf '%-8s| %-4s| %-15s| %s\n' "nimbra" "$run" "${started:-start}" "$(signal_of "$rc")${error}"
                        ended="$(signal_of "$rc") in ${started:-its start}${error}"
                    elif [ -n "$froze" ]; then
                        ended="$froze in $started"
                    elif (( rc == 124 )); then
                        ended="FROZE (stopped after 900 s)"
                    elif [ -z "$ended" ]; then
                        ended="ENDED BY ITSELF, status $rc${error}"
                    fi ;;
                orvane | "orvane boxes") printf '%-8s| %-4s| %-15s| %s\n' "orvane" "$run" "(${line%%: *})" "${line#*: }"
                    case "$line" in orvane:\ ENDED*) failures+=("run $run, Orvane: ${line#*: }") ;; esac ;;
                *) scenario_row "nimbra" "$run" "$line" ;;
            esac
        done <<<"$out"
        [ -n "$ended" ] || ended="NO REPORT"
        printf '%-8s| %-4s| %-15s| %s\n' "nimbra" "$run" "(end)" "$ended, $((SECONDS - began)) s"
        [ "$ended" = alive ] || failures+=("run $run, Nimbra Remote: $ended")
        rm -rf "$dir"
    done
    report "all alive" "${failures[@]}"
}

starts() {
    local first="${2:-120}" last="${3:-260}" step="${4:-20}" runs="${5:-3}"
    need_built "$build/src/Orvane" "$build/src/NimbraRemote"
    need_display
    command -v xdotool >/dev/null || { echo "xdotool is missing (Debian's xdotool)" >&2; exit 1; }
    program_folder "$build/src/Orvane" "$build/src/NimbraRemote"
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
    report "all alive" "${failures[@]}"
}

# The closing line, the word given when nothing failed, else the failures;
# and the status: 1 when anything failed.
report() {
    local word="$1"
    shift
    if [ $# -eq 0 ]; then
        echo "$word"
        return 0
    fi
    echo "FAILURES ($#):"
    printf '  %s\n' "$@"
    return 1
}

case "$mode" in
    open-save) open_save "$@" ;;
    actions) actions "$@" ;;
    scenarios) scenarios "$@" ;;
    nimbra) nimbra "$@" ;;
    starts) starts "$@" ;;
esac
