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
    echo "Orvane was not built: see the build output above."
    exit 1
fi
if [ "${1:-}" = "--isolated" ]; then
    isolate=(unshare -n)
    [ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)
    exec "${isolate[@]}" sh -c "ip link set lo up && exec $exe"
fi
exec "$exe" "$@"
