#!/usr/bin/env bash
# Measures what each test case costs and writes tests/case-seconds.txt, by
# which CTest's entries of a test program share its cases out
# (tests/support/CaseShares.h) and a program is cut into entries
# (cmake/Orvane.cmake). Run it after adding or changing a slow case:
#   bash tools/build.sh test && bash tools/case-seconds.sh
# Every test program of the test configuration runs whole, as many at a time
# as there are cores, as CTest runs them, in a private network namespace with
# only loopback up; a case's seconds are what its program printed for it.
# When a program fails, its output is shown and nothing is written.
set -euo pipefail
cd "$(dirname "$0")/.."

table=tests/case-seconds.txt
build=build/test
# A case of at least this many milliseconds is named in the table; the others
# count as their program's mean.
named_ms=500

if [ -z "${ORVANE_CASE_SECONDS_INSIDE:-}" ]; then
    [ -d "$build/tests" ] || { echo "build the test configuration first: bash tools/build.sh test" >&2; exit 2; }
    isolate=(unshare -n)
    [ "$(id -u)" -eq 0 ] || isolate=(unshare -rn)
    exec "${isolate[@]}" env ORVANE_CASE_SECONDS_INSIDE=1 bash "$0" "$@"
fi
ip link set lo up
export QT_QPA_PLATFORM=offscreen
unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX GTEST_FILTER GTEST_OUTPUT

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "running every test program whole, $(nproc) at a time: a few minutes"
# The dearest programs first, as the table last saw them, so the run does not
# end on one long program alone.
find "$build/tests" -type f -name 'test_*' -perm -u+x | while read -r program; do
    seconds=$(awk -v p="$(basename "$program")" '$1 == p && $2 == "all" { print $3 }' "$table" 2>/dev/null || true)
    echo "${seconds:-0} $program"
done | sort -rn | cut -d' ' -f2 | xargs -P "$(nproc)" -I{} sh -c \
    'bash tools/sanitizers/run.sh "$1" > "$2/$(basename "$1").log" 2>&1 || basename "$1" >> "$2/failed"' sh {} "$logs"
if [ -e "$logs/failed" ]; then
    while read -r program; do
        echo "$program failed:"
        tail -n 60 "$logs/$program.log"
    done < "$logs/failed"
    echo "not written: programs failed: $(tr '\n' ' ' < "$logs/failed")" >&2
    exit 1
fi

{
    echo "# The seconds each test case takes, as tools/case-seconds.sh measured them"
    echo "# (the test configuration, the programs run whole, as many at a time as"
    echo "# there are cores). CTest's entries of a program share its cases out by"
    echo "# them (tests/support/CaseShares.h); a program's \"all\" cuts it into"
    echo "# entries (cmake/Orvane.cmake)."
    echo "# <program> <case> <seconds>; \"*\" is any case not named here."
    for log in "$logs"/*.log; do
        # "[       OK ] Suite.Case (123 ms)", also for a case skipped or failed
        awk -v program="$(basename "$log" .log)" -v named="$named_ms" '
            /^\[ *(OK|SKIPPED|FAILED) *\] [^ ]+ \([0-9]+ ms\)$/ {
                name = $4; ms = substr($5, 2) + 0
                all += ms
                if (ms >= named) printf "%s 2 %s %.1f\n", program, name, ms / 1000
                else { others += ms; count++ }
            }
            END {
                printf "%s 0 all %.1f\n", program, all / 1000
                printf "%s 1 * %.2f\n", program, count ? others / count / 1000 : 0
            }' "$log"
    done | LC_ALL=C sort -k1,1 -k2,2n -k3,3 | cut -d' ' -f1,3-
} > "$table.new"
mv "$table.new" "$table"
echo "wrote $table"
