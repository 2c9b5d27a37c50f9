#!/usr/bin/env bash
# Plays the pixel wall in the main window inside a private network namespace,
# with the sixteen counting nodes on loopback; prints CPU % of one core (from
# /proc, after a 5 s settling time), the ArtDmx rate per universe and the
# program's peak resident memory; then the same for the sends alone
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
    "$0/orvane_artdmx_counter" 36 > /tmp/artdmx.$$ 2>/dev/null &
    counter=$!
    "$0/orvane_pixel_wall" play "$1" 40 $2 2>/dev/null &
    wall=$!
    sleep 5
    hz=$(getconf CLK_TCK)
    t0=$(awk "{print \$14+\$15}" /proc/$wall/stat); s0=$(date +%s.%N)
    sleep 30
    t1=$(awk "{print \$14+\$15}" /proc/$wall/stat); s1=$(date +%s.%N)
    peak=$(awk "/VmHWM/ {print \$2}" /proc/$wall/status)
    now=$(awk "/VmRSS/ {print \$2}" /proc/$wall/status)
    wait $counter
    wait $wall || true
    awk -v t0=$t0 -v t1=$t1 -v s0=$s0 -v s1=$s1 -v hz=$hz -v peak=$peak -v now=$now "BEGIN {
        printf \"CPU %.2f %% of a core, peak RSS %.1f MiB, resident while playing %.1f MiB\n\",
            100 * (t1 - t0) / hz / (s1 - s0), peak / 1024, now / 1024 }"
    cat /tmp/artdmx.$$; rm -f /tmp/artdmx.$$
    "$0/orvane_artdmx_counter" 36 > /dev/null 2>&1 &
    counter=$!
    "$0/orvane_send_floor" 40 &
    floor=$!
    sleep 5
    t0=$(awk "{print \$14+\$15}" /proc/$floor/stat); s0=$(date +%s.%N)
    sleep 30
    t1=$(awk "{print \$14+\$15}" /proc/$floor/stat); s1=$(date +%s.%N)
    wait $counter
    wait $floor || true
    awk -v t0=$t0 -v t1=$t1 -v s0=$s0 -v s1=$s1 -v hz=$hz "BEGIN {
        printf \"the sends alone: CPU %.2f %% of a core\n\", 100 * (t1 - t0) / hz / (s1 - s0) }"
' "$dir" "$work" "$view"
