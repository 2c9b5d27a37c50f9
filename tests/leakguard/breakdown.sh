#!/usr/bin/env bash
# Feeds tools/sanitizers/run.sh a program that ends as LeakSanitizer's tracer
# does when it crashes at exit, and one that fails a case, and checks what a
# reader of the output is told and the exit status.
set -uo pipefail
run="$1"

tracer() {
    echo '[==========] 28 tests from 3 test suites ran. (51 ms total)'
    echo '[  PASSED  ] 28 tests.'
    echo 'Tracer caught signal 11: addr=0x800007c6b pc=0x7f3 sp=0x7f2' >&2
    echo '==7==LeakSanitizer has encountered a fatal error.' >&2
    exit 1
}
failing() {
    echo '[  FAILED  ] ScenesWndTest.MergeWaitsForACurrentScene (12 ms)'
    exit 1
}
export -f tracer failing

fail=0
out=$(bash "$run" bash -c tracer); rc=$?
grep -q 'the sanitizer runtime itself failed, not a case of the program' <<<"$out" \
    && grep -q 'every case that ran passed (\[  PASSED  \] 28 tests.)' <<<"$out" \
    || { echo "the tracer's crash is not named:"; echo "$out"; fail=1; }
[ "$rc" -eq 1 ] || { echo "the tracer's crash ended with $rc, not 1"; fail=1; }

out=$(bash "$run" bash -c failing); rc=$?
! grep -q 'sanitizer runtime' <<<"$out" || { echo "a failing case is blamed on the runtime:"; echo "$out"; fail=1; }
[ "$rc" -eq 1 ] || { echo "a failing case ended with $rc, not 1"; fail=1; }

out=$(bash "$run" true); rc=$?
[ "$rc" -eq 0 ] && [ -z "$out" ] || { echo "a passing run ended with $rc: $out"; fail=1; }
exit $fail
