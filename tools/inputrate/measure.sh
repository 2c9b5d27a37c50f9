#!/usr/bin/env bash
# The show's output while the live board reads the interfaces (tools/inputrate):
# the real main window plays to a simulated Wi-Fi interface (port A an input,
# port B an output), a simulated USB interface with trigger bytes read back
# and an Art-Net node, inside a private network namespace, once for each way
# of answering: at once, 1.2 s late and never. Prints each output's frames per
# second and the time from an interface's reply to the live board's triggers.
# Usage: [SECONDS_PER_RUN=n] tools/inputrate/measure.sh [build dir]   (12 s a run unless set)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
program="$build/tools/inputrate/orvane_input_rate"
seconds="${SECONDS_PER_RUN:-12}"
[ -x "$program" ] || { echo "no $program: build the release configuration first" >&2; exit 1; }
for mode in once late never; do
    work=$(mktemp -d)
    echo "== $mode"
    QT_QPA_PLATFORM=offscreen sh tools/isolated.sh "$program" "$work" "$mode" "$seconds" 2>/dev/null
    rm -rf "$work"
done
