#!/usr/bin/env bash
# Plays the pixel wall in the main window inside a private network namespace,
# with the sixteen counting nodes on loopback; prints CPU % of one core (the
# scheduler's own count of every thread's time on a CPU, not the 10 ms
# ticks user and system times are sampled in; after a 10 s settling time,
# over three 20 s windows and their median), the ArtDmx rate per universe
# and the program's peak resident memory; then the same for the sends alone
# (orvane_send_floor), the least any program sending the wall can take here.
# With "whole", the plan is zoomed out until every symbol of the wall shows.
# Usage: tools/pixelwall/measure.sh [build dir] [whole]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir="${1:-build/release}/tools/pixelwall"
view="${2:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$dir/orvane_pixel_wall" write "$work"
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)
"${isolate[@]}" bash -c '
    set -e
    ip link set lo up
    export QT_QPA_PLATFORM=offscreen
    # Nanoseconds on a CPU, all threads of process $1.
    oncpu() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk "{n += \$1} END {printf \"%.0f\", n}"; }
    # CPU % of a core of process $1 over three 20 s windows, then their median.
    windows() {
        local pid=$1 t0 t1 s0 s1 all=""
        for w in 1 2 3; do
            t0=$(oncpu $pid); s0=$(date +%s.%N)
            sleep 20
            t1=$(oncpu $pid); s1=$(date +%s.%N)
            all="$all $(awk -v t0=$t0 -v t1=$t1 -v s0=$s0 -v s1=$s1 \
                "BEGIN { printf \"%.2f\", 100 * (t1 - t0) / 1e9 / (s1 - s0) }")"
        done
        echo $all | tr " " "\n" | sort -n | awk "{v[NR] = \$1; line = line \$1 \" \"}
            END { printf \"CPU %.2f %% of a core (median of %s%%)\", v[2], line }"
    }
    "$0/orvane_artdmx_counter" 76 > /tmp/artdmx.$$ 2>/dev/null &
    counter=$!
    "$0/orvane_pixel_wall" play "$1" 76 $2 2>/dev/null &
    wall=$!
    sleep 10
    cpu=$(windows $wall)
    peak=$(awk "/VmHWM/ {print \$2}" /proc/$wall/status)
    now=$(awk "/VmRSS/ {print \$2}" /proc/$wall/status)
    wait $counter
    wait $wall || true
    awk -v cpu="$cpu" -v peak=$peak -v now=$now "BEGIN {
        printf \"%s, peak RSS %.1f MiB, resident while playing %.1f MiB\n\", cpu, peak / 1024, now / 1024 }"
    cat /tmp/artdmx.$$; rm -f /tmp/artdmx.$$
    "$0/orvane_artdmx_counter" 76 > /dev/null 2>&1 &
    counter=$!
    "$0/orvane_send_floor" 76 &
    floor=$!
    sleep 10
    echo "the sends alone: $(windows $floor)"
    wait $counter
    wait $floor || true
' "$dir" "$work" "$view"
