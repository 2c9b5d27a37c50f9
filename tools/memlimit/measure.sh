#!/usr/bin/env bash
# A big show (900,000 step records) opened and saved over another show in the
# real main window under address-space limits (tools/memlimit), inside a
# private network and IPC namespace, offscreen as the tests draw it, or with
# ORVANE_MEMLIMIT_PLATFORM=xcb on a virtual display of 1600 x 1000 (the X
# platform's own start needs some 40 MB more). Prints per limit what
# the open and the save did (done, or refused with the user's message), what
# became of the file saved over (as it was, or the whole new show, and no
# temporary left), and how the process ended: "ran to its end", or the
# signal or status it ended with by itself.
# Usage: tools/memlimit/measure.sh [build dir] [first MB] [last MB] [step MB]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
first="${2:-96}"
last="${3:-130}"
step="${4:-2}"
program="$PWD/$build/tools/memlimit/orvane_memlimit"
[ -x "$program" ] || { echo "no $program: build the release configuration first" >&2; exit 1; }
platform="${ORVANE_MEMLIMIT_PLATFORM:-offscreen}"
display=()
if [ "$platform" = xcb ]; then
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian's xvfb)" >&2; exit 1; }
    display=(xvfb-run -a -s '-screen 0 1600x1000x24')
fi
command -v prlimit >/dev/null || { echo "prlimit is missing (Debian's util-linux)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$program" write "$work/pristine" 2>/dev/null
printf '%-4s| %-32s| %-52s| %-52s| %-31s| %s\n' "MB" "start (small show)" "open (big show)" "save over the small show" "file saved over" "process"
for (( mb = first; mb <= last; mb += step )); do
    run="$work/$mb"
    cp -a "$work/pristine" "$run"
    rc=0
    out=$(sh tools/isolated.sh "${display[@]}" env QT_QPA_PLATFORM="$platform" \
        timeout 600 prlimit --as=$((mb * 1024 * 1024)) "$program" run "$run" 2>"$run.err") || rc=$?
    case $rc in
        0) ended="ran to its end" ;;
        1) ended="toolkit could not start, said so" ;;
        3) ended="refused to start, said so" ;;
        124) ended="hung (stopped after 600 s)" ;;
        *) if (( rc > 128 )); then ended="ENDED BY ITSELF: signal $(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128)))"
           else ended="ENDED BY ITSELF: status $rc"; fi
           last_error=$(grep -v '^$' "$run.err" | tail -n 1 || true)
           [ -z "$last_error" ] || ended="$ended ($last_error)" ;;
    esac
    open=$(printf '%s\n' "$out" | sed -n 's/^open: //p')
    save=$(printf '%s\n' "$out" | sed -n 's/^save: //p')
    started=$(printf '%s\n' "$out" | sed -n 's/^started: //p')
    [ -n "$started" ] || started="did not start"
    [ -n "$open" ] || open="-"
    [ -n "$save" ] || save="-"
    file=$(QT_QPA_PLATFORM=offscreen "$program" check "$run" 2>/dev/null | sed -n 's/^file: //p' || true)
    printf '%-4s| %-32s| %-52s| %-52s| %-31s| %s\n' "$mb" "$started" "$open" "$save" "$file" "$ended"
    rm -rf "$run" "$run.err"
done
