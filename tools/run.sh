#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Orvane.
# With --isolated, Orvane runs in a private network namespace (loopback only),
# as developers start it, since it broadcasts at start.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh --run
bash tools/build.sh release
exe=build/release/src/Orvane
if [ ! -x "$exe" ]; then
    echo "Orvane's main window is not built yet: the libraries and benchmarks are built in build/release."
    exit 0
fi
if [ "${1:-}" = "--isolated" ]; then
    exec unshare -n sh -c "ip link set lo up && exec $exe"
fi
exec "$exe" "$@"
