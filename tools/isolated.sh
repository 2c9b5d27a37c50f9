#!/bin/sh
# Runs a program (Orvane, Nimbra Remote) apart from the rest of the computer:
# a private network namespace with only loopback up (it broadcasts at start),
# a private System V IPC namespace and a temporary folder of its own, so that
# its single-instance guard (a shared-memory segment and a local socket in the
# temporary folder) never meets another Orvane's. The folder goes when the
# program ends; a signal to this script is passed on to the program.
#   tools/isolated.sh <program> [arguments...]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 <program> [arguments...]" >&2; exit 2; }

# Root makes the namespaces itself; a user needs a user namespace to make them.
isolate="unshare -n -i"
[ "$(id -u)" -eq 0 ] || isolate="unshare -r -n -i"

# The inner script expands its variables in the namespace's own shell.
# shellcheck disable=SC2016
exec $isolate sh -c '
    ip link set lo up || exit 1
    TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/orvane-isolated.XXXXXX") || exit 1
    export TMPDIR
    child=
    trap '\''[ -z "$child" ] || kill -TERM "$child" 2>/dev/null'\'' INT TERM HUP
    "$0" "$@" &
    child=$!
    while :; do
        rc=0
        wait "$child" || rc=$?
        kill -0 "$child" 2>/dev/null || break
    done
    rm -rf "$TMPDIR"
    exit "$rc"
' "$@"
