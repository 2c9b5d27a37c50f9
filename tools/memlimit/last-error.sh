# Sourced by measure.sh and one-start.sh: last_error <file> prints the last
# line of a run's error output that says something, with the line it
# continues, if any. Left out: the shell's own word on a signal, and the
# display driver's probing, which says nothing of the run.
last_error() {
    local said
    said=$(grep -v -E -e '^$' -e 'XDG_RUNTIME_DIR' -e '^libGL error' \
        -e '(^|[0-9] )(Aborted|Segmentation fault|Killed|Bus error)( \(core dumped\))?( .*)?$' "$1" 2>/dev/null \
        | tail -n 2 || true)
    if [[ "$(tail -n 1 <<<"$said")" =~ ^[[:space:]] ]]; then
        echo "$(tr -s ' \n' '  ' <<<"$said" | sed 's/ *$//')"
    else
        tail -n 1 <<<"$said"
    fi
}
