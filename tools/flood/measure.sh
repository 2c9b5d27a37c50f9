#!/usr/bin/env bash
# The pixel wall (64 universes over Art-Net, tools/pixelwall) played by the
# real main window inside a private network namespace, with the remote-control
# server started, while each of its three ports in turn is flooded from
# loopback for 12 s: the remote-control server (8093, by a registered client
# sending commands), Art-Net (6454, another console's ArtDmx) and the
# interface port (the Wi-Fi socket, junk), each by FLOODERS senders at once
# (4 unless set). Prints the ArtDmx rate of every universe at the counting
# nodes during each flood, and without one first; and whether the server
# still echoes a keep-alive once its flood is over.
# Usage: [FLOODERS=n] tools/flood/measure.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
export FLOODERS="${FLOODERS:-4}"
build="${1:-build/release}"
wall="$build/tools/pixelwall"
flood="$build/tools/flood/orvane_udp_flood"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$wall/orvane_pixel_wall" write "$work"
# The remote-control server starts with the program, on every address.
sed -i 's/^SPSStart=.*/SPSStart=1/' "$work/OVP.ini"
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)
"${isolate[@]}" bash -c '
    set -e
    ip link set lo up
    export QT_QPA_PLATFORM=offscreen
    wall=$0 flood=$1 work=$2
    "$wall/orvane_pixel_wall" play "$work" 70 > /dev/null 2>&1 &
    player=$!
    sleep 5
    measure() {   # name, then the flood command or nothing
        local name=$1; shift
        "$wall/orvane_artdmx_counter" 12 > "$work/count" 2>/dev/null &
        local counter=$!
        local senders=()
        if [ $# -gt 0 ]; then
            for _ in $(seq "$FLOODERS"); do "$@" & senders+=($!); done
        fi
        wait $counter
        [ ${#senders[@]} -eq 0 ] || wait "${senders[@]}"
        echo "$name: $(cat "$work/count")"
    }
    wifi=$(ss -lunpH | awk "/pid=$player,/ { split(\$4, a, \":\"); p = a[length(a)]; if (p != 6454 && p != 8093) print p }" | head -n1)
    measure "no flood"
    measure "8093 remote commands" "$flood" 8093 12 remote
    echo "8093 after the flood: $("$flood" 8093 5 echo || true)"
    measure "6454 ArtDmx of another console" "$flood" 6454 12 artdmx
    measure "interface port $wifi junk" "$flood" "$wifi" 12 junk
    kill $player 2>/dev/null || true
    wait $player 2>/dev/null || true
' "$wall" "$flood" "$work"
