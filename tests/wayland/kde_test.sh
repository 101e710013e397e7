#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Tintwise on a headless KDE Plasma desktop (KWin 5.27 on a virtual output, its XWayland, KDE's
# portal), answered through KWin's own means: its fake input protocol for the pointer and its
# screenshots to see the screen. The first start shows the window, with the notice for KDE's
# dialog, then the dialog, which the test answers as a user would (the screen, "Allow restoring
# on future sessions", Share); the grant's token is kept; the second start shows no dialog.
# KWin 5.27's virtual output sends a cast no frames (only the pointer), so on this desktop the
# magnifier cannot go live, and Tintwise says so truthfully. Then KDE's portal without its QML
# modules: the request ends "cancelled" at once with no dialog, and Tintwise says the desktop
# could not ask.
# usage: kde_test.sh <tintwise> <kwinhelper>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
KWINHELPER=$(readlink -f "$2")
. "$here/helpers.sh"
trap stack_cleanup EXIT

STACK_COMPOSITOR=kwin
KWIN_LOGGING="kwin_scripting=true" # what a KWin script prints, for the window's properties
stack_start 1024x768 x11 portal
start_pattern 1024 768
spawn_io KWIN "$KWINHELPER"
read -r -t 10 REPLY <&"$KWIN_OUT" || fail "no fake input"
[ "$REPLY" = ready ] || fail "kwinhelper: $REPLY"
kwin_command() {
    echo "$*" >&"$KWIN_IN"
    read -r -t 5 REPLY <&"$KWIN_OUT" || fail "kwinhelper did not answer"
}
# A click as a hand makes it: the pointer rests on the spot first, the button stays down a moment.
kwin_click() {
    kwin_command move "$1" "$2"
    sleep 0.3
    kwin_command button 272 1
    sleep 0.1
    kwin_command button 272 0
}
# KDE's dialog, centred on the screen above the Tintwise window (which lets it above while the
# desktop asks), seen on KWin's screenshot: its middle, and the places in it of the screen to
# share, "Allow restoring on future sessions" and Share. Its title bar runs 254 pixels above.
DIALOG_X=512
DIALOG_Y=384
dialog_shown() { # its title bar, right of the Tintwise window and its shadow
    [ "$(python3 "$HELPER" kwin-shot $((DIALOG_X + 200)) $((DIALOG_Y - 254)) 1 1)" \
        != "$(pattern_rgb $((DIALOG_X + 200)) $((DIALOG_Y - 254)))" ]
}
wait_kde_dialog() {
    local i
    for i in $(seq 100); do
        dialog_shown && { sleep 0.5; return 0; }
        sleep 0.1
    done
    fail "no screen sharing dialog appeared"
}
answer_kde_dialog() {
    wait_kde_dialog
    # the screen, until its card shows it chosen
    local i j blank
    blank=$(python3 "$HELPER" kwin-shot $((DIALOG_X + 128)) $((DIALOG_Y + 50)) 1 1)
    for i in $(seq 5); do
        kwin_click $((DIALOG_X + 128)) $((DIALOG_Y - 100))
        for j in $(seq 10); do
            sleep 0.1
            [ "$(python3 "$HELPER" kwin-shot $((DIALOG_X + 128)) $((DIALOG_Y + 50)) 1 1)" != "$blank" ] && break 2
        done
    done
    # "Allow restoring on future sessions": a click gives it the focus, the space bar ticks it
    kwin_click $((DIALOG_X - 238)) $((DIALOG_Y + 208))
    kwin_command key 57 1
    kwin_command key 57 0
    sleep 0.3
    python3 "$HELPER" kwin-shot 0 0 1024 768 "$STACK_LOG/dialog.ppm" # kept with the logs of a failure
    kwin_click $((DIALOG_X + 118)) $((DIALOG_Y + 243)) # Share
}

# The window as KWin keeps it, through a script of KWin's own: on top, resizable, minimisable and
# in the taskbar, a normal window (its second type, dialog, is what tiling window managers float).
window_properties() {
    cat >"$STACK/properties.js" <<'JS'
workspace.clientList().forEach(function (c) {
    if (c.caption.indexOf("Tintwise") === 0)
        print("tintwise-window keepAbove=" + c.keepAbove + " resizeable=" + c.resizeable + " minimizable="
            + c.minimizable + " skipTaskbar=" + c.skipTaskbar + " normal=" + c.normalWindow);
});
JS
    local id
    id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        string:"$STACK/properties.js" string:tintwise-properties | awk '/int32/ {print $2}')
    # KWin 5.27 keeps a script at /<id>; the reply says it ran
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    local i
    for i in $(seq 50); do
        grep -q "tintwise-window" "$STACK_LOG"/kwin*.log && break
        sleep 0.1
    done
    grep -q "tintwise-window keepAbove=true resizeable=true minimizable=true skipTaskbar=false normal=true" \
        "$STACK_LOG"/kwin*.log || fail "KWin keeps the window as: $(grep -h tintwise-window "$STACK_LOG"/*.log)"
}

token_file="$XDG_STATE_HOME/tintwise/screencast-token"
start_tintwise
wait_window
expect_notice
grep -q . "$STACK_LOG/app.log" && fail "Tintwise said: $(cat "$STACK_LOG/app.log")"
answer_kde_dialog
stack_wait_file "$token_file" || fail "the grant's token was not kept"
# the grant came, and the cast's missing frames are said as they are
wait_log "the screen cast could not be started (the screen cast sent no picture)" 15
expect_notice
window_properties
stop_tintwise

# the second start passes the token: no dialog, and the same truthful line
: >"$STACK_LOG/app.log"
start_tintwise
wait_window
sleep 1
! dialog_shown || fail "a dialog showed on the second start"
wait_log "the screen cast could not be started (the screen cast sent no picture)" 15
stop_tintwise

# KDE's portal without its QML modules (here, Kirigami shadowed by one that cannot load)
kill "$PORTAL_PID"
for i in "${!STACK_PIDS[@]}"; do
    [ "$(cat "/proc/${STACK_PIDS[i]}/comm" 2>/dev/null)" = xdg-desktop-por ] && kill "${STACK_PIDS[i]}" 2>/dev/null
done
sleep 0.5
mkdir -p "$STACK/qml/org/kde/kirigami.2"
echo "module org.kde.kirigami" >"$STACK/qml/org/kde/kirigami.2/qmldir"
echo "plugin nosuchplugin" >>"$STACK/qml/org/kde/kirigami.2/qmldir"
QT_QPA_PLATFORM=wayland QML2_IMPORT_PATH="$STACK/qml" stack_spawn portal-kde-broken \
    /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
stack_wait_name org.freedesktop.impl.portal.desktop.kde
stack_spawn portal-again /usr/libexec/xdg-desktop-portal --replace
stack_wait_name org.freedesktop.portal.Desktop
rm -f "$token_file"
: >"$STACK_LOG/app.log"
started=$(date +%s%N)
start_tintwise
wait_window
wait_log "the desktop could not ask whether Tintwise may read the screen (the desktop could not show its dialog"
echo "no dialog to the one-shot mode: $((($(date +%s%N) - started) / 1000000)) ms"
! dialog_shown || fail "a dialog showed after all"
expect_notice
stop_tintwise
echo PASS
