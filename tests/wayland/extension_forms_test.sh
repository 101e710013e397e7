#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Both forms of the GNOME Shell extension (GNOME 43 and 44's script, GNOME 45's ES module), each
# loaded as its GNOME loads it in a plain gjs on a private session bus: enabled, it owns its name,
# keeps its file in the runtime folder and answers the program installed beside it (here a copy of
# gdbus in <prefix>/bin/tintwise) and refuses any other caller, a block too large included; it
# keeps the caller's own windows above (here a copy of python3 there), those it opens later too,
# and no other's; disabled, its name and file are gone and the windows are let down.
# usage: extension_forms_test.sh <folder of the built forms>
set -euo pipefail
forms=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tintwise-extforms.XXXXXX)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    cat "$work"/*.log >&2 2>/dev/null || true
    exit 1
}

# GNOME 45's base class for extensions, at the address the module imports it from
mkdir -p "$work/res/org/gnome/shell/extensions"
cp "$here/extension_stub.js" "$work/res/org/gnome/shell/extensions/extension.js"
cat >"$work/stub.gresource.xml" <<XML
<gresources><gresource prefix="/org/gnome/shell/extensions"><file>extension.js</file></gresource></gresources>
XML
glib-compile-resources --sourcedir="$work/res/org/gnome/shell/extensions" --target="$work/stub.gresource" \
    "$work/stub.gresource.xml"

cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=$work/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/bus.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [ -S "$work/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export GI_TYPELIB_PATH=/usr/lib/x86_64-linux-gnu/mutter-11:/usr/lib/gnome-shell
export LD_LIBRARY_PATH=/usr/lib/x86_64-linux-gnu/mutter-11:/usr/lib/gnome-shell

call() {
    local program=$1 method=$2
    shift 2
    "$program" call --session -d org.tintwise.Tintwise.Pixels -o /org/tintwise/Tintwise/Pixels \
        -m "org.tintwise.Tintwise.Pixels.$method" -- "$@" 2>&1 || true
}

for form in 43 45; do
    prefix="$work/prefix$form"
    ext="$prefix/share/gnome-shell/extensions/tintwise@tintwise.org"
    mkdir -p "$ext" "$prefix/bin"
    cp "$forms/$form/tintwise@tintwise.org/"* "$ext/"
    cp "$(command -v gdbus)" "$prefix/bin/tintwise"
    grep -q '"shell-version": \[' "$ext/metadata.json" || fail "$form: no shell versions"
    rm -f "$work/in$form" "$work/in$form.py"
    mkfifo "$work/in$form" "$work/in$form.py"
    gjs -m "$here/extension_forms.js" "$form" "$ext" "$work/stub.gresource" \
        <"$work/in$form" >"$work/out$form" 2>"$work/gjs$form.log" &
    pids+=("$!")
    exec {feed}>"$work/in$form"
    for _ in $(seq 100); do grep -q ready "$work/out$form" 2>/dev/null && break; sleep 0.05; done
    grep -q ready "$work/out$form" || fail "$form: the extension did not load"

    answer=$(call "$prefix/bin/tintwise" Pointer)
    [ "$answer" = "(12, 34)" ] || fail "$form: the program beside it got '$answer'"
    answer=$(call gdbus Pointer)
    case $answer in *AccessDenied*) ;; *) fail "$form: another program got '$answer'" ;; esac
    answer=$(call gdbus ReadBlock 0 0 1 1)
    case $answer in *AccessDenied*) ;; *) fail "$form: another program read '$answer'" ;; esac
    answer=$(call "$prefix/bin/tintwise" ReadBlock 0 0 600 600)
    case $answer in *"too large"*) ;; *) fail "$form: a block of 600 x 600 gave '$answer'" ;; esac
    answer=$(call "$prefix/bin/tintwise" WatchMotion true)
    [ "$answer" = "(12, 34)" ] || fail "$form: WatchMotion gave '$answer'"
    [ "$(cat "$XDG_RUNTIME_DIR/org.tintwise.Tintwise.Pixels")" = "${pids[-1]}" ] || fail "$form: no file with its process"

    # gdbus's copy asks, through a shell that is its parent: the parent's windows are not its own
    answer=$(call "$prefix/bin/tintwise" KeepAbove true)
    [ "$answer" = "()" ] || fail "$form: KeepAbove gave '$answer'"
    echo above >&"$feed"
    sleep 0.2
    [ "$(tail -n 1 "$work/out$form")" = none ] || fail "$form: another process's window was raised"
    answer=$(call gdbus KeepAbove true)
    case $answer in *AccessDenied*) ;; *) fail "$form: another program kept windows above: '$answer'" ;; esac
    # a caller that lives on: its window, opened after it asked, is raised
    rm "$prefix/bin/tintwise"
    cp "$(readlink -f /usr/bin/python3)" "$prefix/bin/tintwise"
    "$prefix/bin/tintwise" -c '
import os, sys, dbus
bus = dbus.SessionBus()
pixels = bus.get_object("org.tintwise.Tintwise.Pixels", "/org/tintwise/Tintwise/Pixels")
pixels.KeepAbove(True, dbus_interface="org.tintwise.Tintwise.Pixels")
print(os.getpid(), flush=True)
sys.stdin.read()' <"$work/in$form.py" >"$work/py$form" 2>>"$work/py$form.log" &
    pids+=("$!")
    caller=$!
    exec {pyfeed}>"$work/in$form.py"
    for _ in $(seq 100); do [ -s "$work/py$form" ] && break; sleep 0.05; done
    echo "window $caller" >&"$feed"
    echo above >&"$feed"
    sleep 0.2
    [ "$(tail -n 1 "$work/out$form")" = "$caller" ] || fail "$form: the caller's window is not above: $(tail -n 1 "$work/out$form")"
    rm "$prefix/bin/tintwise"
    cp "$(command -v gdbus)" "$prefix/bin/tintwise"

    echo disable >&"$feed"
    for _ in $(seq 100); do grep -q disabled "$work/out$form" && break; sleep 0.05; done
    echo above >&"$feed"
    sleep 0.2
    [ "$(tail -n 1 "$work/out$form")" = none ] || fail "$form: switched off, windows stayed above"
    answer=$(call "$prefix/bin/tintwise" Pointer)
    case $answer in *ServiceUnknown*|*"was not provided"*|*NameHasNoOwner*) ;;
        *) fail "$form: switched off, it still answered '$answer'" ;; esac
    [ ! -e "$XDG_RUNTIME_DIR/org.tintwise.Tintwise.Pixels" ] || fail "$form: switched off, its file stayed"
    echo quit >&"$feed"
    exec {feed}>&- {pyfeed}>&-
    echo "form $form: loads, answers the program beside it only, goes with disable"
done
echo PASS
