#!/usr/bin/env bash
# Configures and builds one configuration into build/<config>[-<suffix>]:
#   test     Debug with AddressSanitizer + UndefinedBehaviorSanitizer, the tests; the
#            benchmarks and measuring tools only compiled (they run in release)
#   release  optimised with debug info, the programs and the benchmarks
#   fuzz     clang with libFuzzer, only the fuzz targets
# Usage: tools/build.sh <config> [build-dir-suffix] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:?usage: tools/build.sh test|release|fuzz [suffix]}"
suffix="${2:-}"
shift $(( $# >= 2 ? 2 : 1 ))
dir="build/${config}${suffix:+-$suffix}"
jobs="${ORVANE_JOBS:-$(nproc)}"
# A compiler cache, where the machine has one, shares objects between checkouts.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

case "$config" in
    test)
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
            -DORVANE_SANITIZE=ON -DORVANE_TESTS=ON -DORVANE_BENCH=OFF -DORVANE_BENCH_CHECK=ON "${launcher[@]}" "$@" >/dev/null
        cmake --build "$dir" -j "$jobs" ;;
    release)
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DORVANE_TESTS=OFF -DORVANE_BENCH=ON "${launcher[@]}" "$@" >/dev/null
        cmake --build "$dir" -j "$jobs" ;;
    fuzz)
        CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DORVANE_TESTS=OFF -DORVANE_FUZZ=ON "${launcher[@]}" "$@" >/dev/null
        targets=$(cd tests/fuzz && ls *Fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
        [ -z "$targets" ] || cmake --build "$dir" -j "$jobs" --target $targets ;;
    *)
        echo "unknown configuration: $config" >&2; exit 2 ;;
esac
echo "$dir"
