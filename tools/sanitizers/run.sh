#!/usr/bin/env bash
# Runs a sanitized program (a test program, a fuzz target) and ends with its
# exit status. When the program failed because a sanitizer runtime broke down
# on its own (LeakSanitizer's tracer crashing at exit, a runtime CHECK), it
# says so plainly after the program's output, so that nobody hunts for a
# failing case that does not exist.
#   tools/sanitizers/run.sh <program> [arguments...]
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
[ "$rc" -ne 0 ] || exit 0

# What the runtimes print when they themselves fail, as opposed to a report
# of a fault in the program ("ERROR: AddressSanitizer: heap-use-after-free").
markers='LeakSanitizer has encountered a fatal error|Tracer caught signal|Sanitizer CHECK failed|LeakSanitizer does not work under ptrace'
own=$(grep -m1 -aE "$markers" "$log") || exit "$rc"

program=$(basename "$1")
echo
echo "== $program: the sanitizer runtime itself failed, not a case of the program:"
echo "==     $own"
if grep -aqE '^\[  FAILED  \]' "$log"; then
    echo "==   the program's own failures are listed above under [  FAILED  ]."
elif passed=$(grep -am1 -E '^\[  PASSED  \]' "$log"); then
    echo "==   every case that ran passed ($passed); the runtime broke down afterwards,"
    echo "==   so its leak check did not finish and the run counts as failed."
else
    echo "==   the run counts as failed because the runtime's own check did not finish."
fi
echo "==   The options every sanitized program carries are in tools/sanitizers/Defaults.cpp."
exit "$rc"
