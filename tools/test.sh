#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test
# inside a private network namespace (only loopback up), then runs each fuzz
# target for ORVANE_FUZZ_SECONDS (60 by default), as many at a time as there
# are cores, when clang is present.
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

# The sanitizer options are compiled into every sanitized program
# (tools/sanitizers/Defaults.cpp), so a run started any other way gets them
# too; tools/sanitizers/run.sh tells a breakdown of the runtime itself from a
# failing case.
export QT_QPA_PLATFORM=offscreen

# Only loopback exists in here, so nothing a test sends can leave the machine.
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)

# A folder's entries are "<folder>" or "<folder>.<i>of<n>".
if [ -n "$filter" ]; then
    program="build/test/tests/$folder/test_${folder//\//_}"
    [ -x "$program" ] || { echo "no test program for tests/$folder" >&2; exit 2; }
    "${isolate[@]}" sh -c 'ip link set lo up && exec bash tools/sanitizers/run.sh "$@"' sh \
        "$program" --gtest_filter="$filter"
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
    # As many targets at a time as there are cores: each keeps one core busy
    # for its time.
    at_once=$(nproc)
    fuzz_one() {   # name: runs the target on a copy of its corpus, its log beside it
        local name=$1 work rc=0
        work=$(mktemp -d)
        cp -r "tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
        "${isolate[@]}" sh -c "ip link set lo up && exec bash tools/sanitizers/run.sh build/fuzz/$name -max_total_time=$seconds -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 $work" \
            > "build/fuzz/$name.log" 2>&1 || rc=$?
        rm -rf "$work"
        return $rc
    }
    declare -A fuzzing=()   # pid -> target
    failed=()
    # Waits for one target to end and reports it.
    fuzz_reap() {
        local pid rc=0
        wait -n -p pid "${!fuzzing[@]}" || rc=$?
        local name=${fuzzing[$pid]}
        unset "fuzzing[$pid]"
        if [ "$rc" -ne 0 ]; then
            echo "fuzzing $name failed:"
            tail -n 60 "build/fuzz/$name.log"
            failed+=("$name")
        else
            echo "fuzzed $name for ${seconds}s"
            grep -E '^(stat::number_of_executed_units|Done)' "build/fuzz/$name.log" || true
        fi
    }
    for src in tests/fuzz/*Fuzz.cpp; do
        [ -e "$src" ] || continue
        name=$(basename "$src" .cpp)
        [ "${#fuzzing[@]}" -lt "$at_once" ] || fuzz_reap
        fuzz_one "$name" &
        fuzzing[$!]=$name
    done
    while [ "${#fuzzing[@]}" -gt 0 ]; do fuzz_reap; done
    [ "${#failed[@]}" -eq 0 ] || { echo "fuzz targets that failed: ${failed[*]}"; exit 1; }
fi
phase "done"
