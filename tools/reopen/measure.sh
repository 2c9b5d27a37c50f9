#!/usr/bin/env bash
# A user's reopen of a big show (tools/reopen): the real main window on a
# virtual display of 1600 x 1000, inside a private network and IPC namespace,
# plays the show, then opens a copy of it over it through File > Open and the
# open dialog, round after round. Prints, per round, the time from Return in
# the dialog until the window idles, the CPU spent, the page faults and the
# memory; with a picture's path, draws the window into it at the end.
# Usage: tools/reopen/measure.sh [build dir] [rounds] [picture.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
rounds="${2:-3}"
picture="${3:+$(realpath -m "$3")}"
program="$PWD/$build/tools/reopen/orvane_reopen"
[ -x "$program" ] || { echo "no $program: build the release configuration first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian's xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$program" write "$work" 2>/dev/null
sh tools/isolated.sh xvfb-run -a -s '-screen 0 1600x1000x24' \
    env QT_QPA_PLATFORM=xcb "$program" reopen "$work" "$rounds" ${picture:+"$picture"} 2>/dev/null
