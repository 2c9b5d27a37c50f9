#!/usr/bin/env bash
# Takes the pictures shown in the README (docs/main-window.png and, beside it,
# add-fixtures.png, stand-alone.png, live-board.png, nimbra-remote.png) on a
# virtual display, in a private network namespace like every run of the
# program. Needs the test build: tools/build.sh test.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/test}"
out="$PWD/docs/main-window.png"
mkdir -p docs
unshare -n sh -c "ip link set lo up; ORVANE_SCREENSHOT='$out' QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS=detect_leaks=0:intercept_strndup=0 \
    xvfb-run -a -s '-screen 0 1280x800x24' '$build/tests/app/test_app' --gtest_filter='ReadmeShots.*'"
ls -1 docs/*.png
