#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Orvane.
# With --isolated, Orvane runs apart from the computer (tools/isolated.sh):
# loopback only, as developers start it since it broadcasts at start, and a
# single-instance guard of its own, so isolated starts never meet.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh --run
bash tools/build.sh release
exe=build/release/src/Orvane
if [ ! -x "$exe" ]; then
    echo "Orvane was not built: see the build output above."
    exit 1
fi
isolated=0
if [ "${1:-}" = "--isolated" ]; then
    shift
    isolated=1
fi
# A first start (no show named, no settings file beside the program yet)
# opens the sample show, copied into the program's own Projects folder so
# that saving it leaves the checked-in one as it is.
args=("$@")
program_dir=$(dirname "$exe")
if [ ${#args[@]} -eq 0 ] && [ ! -e "$program_dir/OVP.ini" ] && [ -f Projects/Sample.dv2 ]; then
    mkdir -p "$program_dir/Projects"
    [ -e "$program_dir/Projects/Sample.dv2" ] || cp Projects/Sample.dv2 "$program_dir/Projects/Sample.dv2"
    args=("$PWD/$program_dir/Projects/Sample.dv2")
fi
if [ "$isolated" -eq 1 ]; then
    exec sh tools/isolated.sh "$exe" "${args[@]}"
fi
exec "$exe" "${args[@]}"
