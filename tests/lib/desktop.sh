# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# What the desktops' tests share: running as an unprivileged user (mutter, sway and KWin refuse
# root, or should not be trusted with it), starting Tintwise, and ending the processes a test
# started, by their ids.
TESTLIB_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Re-runs a test script as `nobody` in a private folder with a clean environment, when run as
# root, and exits with its code. A clone the user cannot read (root's home, say) is copied
# there first: the script, the tests' folder `suite` (relative to the clone) and this one, and
# the programs and folders named in the arguments. The sanitizers' settings and the variables
# named in TESTLIB_PASS go through.
# usage: run_unprivileged prefix suite "$0" "$@"
run_unprivileged() {
    [ "$(id -u)" -eq 0 ] || return 0
    local prefix=$1 suite=$2 dir script rel a name
    shift 2
    dir=$(mktemp -d "/tmp/$prefix.XXXXXX")
    script=$(readlink -f "$1")
    local run=("$script")
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$script" 2>/dev/null; then
        # the clone's layout, so that a script finds what it sources where it looks
        rel=${script#"$TESTLIB_REPO"/}
        mkdir -p "$dir/copy/bin" "$dir/copy/$(dirname "$suite")" "$dir/copy/tests" "$dir/copy/$(dirname "$rel")"
        cp -a "$TESTLIB_REPO/$suite" "$dir/copy/$(dirname "$suite")/"
        cp -a "$TESTLIB_REPO/tests/lib" "$dir/copy/tests/"
        cp "$script" "$dir/copy/$rel"
        run=("$dir/copy/$rel")
        for a in "${@:2}"; do
            if [ -d "$a" ]; then
                cp -a "$a" "$dir/copy/bin/"
                run+=("$dir/copy/bin/$(basename "$a")")
            elif [ -f "$a" ]; then
                cp "$a" "$dir/copy/bin/"
                [ -f "$(dirname "$a")/palettes.xml" ] && cp -n "$(dirname "$a")/palettes.xml" "$dir/copy/bin/"
                run+=("$dir/copy/bin/$(basename "$a")")
            else
                run+=("$a")
            fi
        done
    else
        run+=("${@:2}")
    fi
    chown -R 65534:65534 "$dir"
    local pass=()
    for name in ASAN_OPTIONS UBSAN_OPTIONS ${TESTLIB_PASS:-}; do
        [ -n "${!name:-}" ] && pass+=("$name=${!name}")
    done
    local rc=0
    setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin HOME="$dir" \
        STACK="$dir" LANG=C.UTF-8 "${pass[@]}" bash "${run[@]}" || rc=$?
    rm -rf "$dir"
    exit "$rc"
}

# Ends the processes whose ids the named array holds, the newest first (clients before the
# services they use): each is asked to end, given a second, then killed. The array is emptied.
end_processes() {
    local -n ids=$1
    local i n
    for ((i = ${#ids[@]} - 1; i >= 0; i--)); do
        kill "${ids[i]}" 2>/dev/null || true
    done
    for ((i = ${#ids[@]} - 1; i >= 0; i--)); do
        for n in $(seq 50); do
            kill -0 "${ids[i]}" 2>/dev/null || break
            sleep 0.02
        done
        kill -9 "${ids[i]}" 2>/dev/null || true
        wait "${ids[i]}" 2>/dev/null || true
    done
    ids=()
}

# Tintwise ($TINTWISE), copied with its palettes into $STACK/app and started there with the
# arguments, its output added to `log`; APP_PID is its id, also added to the named array.
# usage: start_copied_tintwise log array [argument...]
start_copied_tintwise() {
    local log=$1
    local -n started=$2
    shift 2
    mkdir -p "$STACK/app"
    [ -x "$STACK/app/tintwise" ] || cp "$TINTWISE" "$(dirname "$TINTWISE")/palettes.xml" "$STACK/app/"
    (cd "$STACK/app" && exec ./tintwise "$@") >>"$log" 2>&1 &
    APP_PID=$!
    started+=("$APP_PID")
}
stop_tintwise() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
}
