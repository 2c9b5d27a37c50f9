#!/usr/bin/env bash
# Orvane's resident memory at start with no show, as a user starts it: inside
# a private network namespace, offscreen, with a fresh home folder; read after
# 6 s. Prints the total and its anonymous and file-backed parts (the latter
# are the libraries' pages), and whether FFmpeg's libraries were mapped.
# Usage: tools/pixelwall/start.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
program="$(realpath "${1:-build/release}")/src/Orvane"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)
"${isolate[@]}" bash -c '
    set -e
    ip link set lo up
    HOME="$1" QT_QPA_PLATFORM=offscreen "$0" >/dev/null 2>&1 &
    orvane=$!
    sleep 6
    awk "/^(VmRSS|RssAnon|RssFile)/ {printf \"%s %.1f MiB  \", \$1, \$2 / 1024} END {print \"\"}" /proc/$orvane/status
    if grep -q "libav" /proc/$orvane/maps; then echo "FFmpeg mapped at start"; else echo "FFmpeg not mapped at start"; fi
    kill $orvane
    wait $orvane 2>/dev/null || true
' "$program" "$home"
