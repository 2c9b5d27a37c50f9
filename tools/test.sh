#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test
# inside a private network namespace (only loopback up), then runs each fuzz
# target for ORVANE_FUZZ_SECONDS (60 by default) when clang is present.
#   tools/test.sh                      everything, as CI runs it
#   tools/test.sh <folder>             only the tests of tests/<folder>, no fuzzing
#   tools/test.sh <folder> <filter>    only the cases of that folder a --gtest_filter pattern names
set -euo pipefail
cd "$(dirname "$0")/.."

folder="${1:-}"
filter="${2:-}"

start=$SECONDS
mark=$SECONDS
current=""
# Each phase says when it starts and how long the one before it took.
phase() {
    local now=$SECONDS
    [ -z "$current" ] || echo "== $current took $(( now - mark )) s"
    current="$1"
    mark=$now
    echo "== $1 ($(( now - start )) s since start)"
}

bash tools/deps.sh
phase "building the test configuration"
bash tools/build.sh test
phase "running the tests"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp"
export QT_QPA_PLATFORM=offscreen

# Only loopback exists in here, so nothing a test sends can leave the machine.
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)

# A folder's entries are "<folder>" or "<folder>.<i>of<n>".
if [ -n "$filter" ]; then
    program="build/test/tests/$folder/test_${folder//\//_}"
    [ -x "$program" ] || { echo "no test program for tests/$folder" >&2; exit 2; }
    "${isolate[@]}" sh -c 'ip link set lo up && exec "$0" "$@"' "$program" --gtest_filter="$filter"
    phase "done"
    exit 0
fi
select=()
[ -z "$folder" ] || select=(-R "^${folder}(\\.[0-9]+of[0-9]+)?\$")
"${isolate[@]}" sh -c 'ip link set lo up && exec "$@"' sh \
    ctest --test-dir build/test --output-on-failure -j "$(nproc)" "${select[@]}"

if [ -z "$folder" ] && command -v clang++ >/dev/null; then
    phase "building the fuzz targets"
    bash tools/build.sh fuzz
    phase "fuzzing"
    seconds="${ORVANE_FUZZ_SECONDS:-60}"
    for src in tests/fuzz/*Fuzz.cpp; do
        [ -e "$src" ] || continue
        name=$(basename "$src" .cpp)
        work=$(mktemp -d)
        cp -r "tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
        echo "fuzzing $name for ${seconds}s"
        "${isolate[@]}" sh -c "ip link set lo up && build/fuzz/$name -max_total_time=$seconds -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 $work" \
            > "build/fuzz/$name.log" 2>&1 || { tail -n 60 "build/fuzz/$name.log"; exit 1; }
        grep -E '^(stat::number_of_executed_units|Done)' "build/fuzz/$name.log" || true
        rm -rf "$work"
    done
fi
phase "done"
