# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# A headless GNOME desktop for tests: private session and system buses, PipeWire with its session
# manager, mutter on a virtual monitor and the desktop portal with its GNOME back end. Sourced by
# a test that already runs as an unprivileged user; every process is started here and ended by
# its own id. STACK is the folder everything lives in.
set -euo pipefail

STACK_PIDS=()
STACK_LOG=

. "$(dirname "${BASH_SOURCE[0]}")/../lib/desktop.sh"

stack_cleanup() {
    end_processes STACK_PIDS
}

# Runs a command in the background with its output in $STACK_LOG/<name>.log; LAST_PID is its id.
stack_spawn() {
    local name=$1
    shift
    "$@" >"$STACK_LOG/$name.log" 2>&1 &
    LAST_PID=$!
    STACK_PIDS+=("$LAST_PID")
}

# Waits up to 10 s for a name to be owned on the session bus.
stack_wait_name() {
    local i
    for i in $(seq 200); do
        if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'; then
            return 0
        fi
        sleep 0.05
    done
    echo "stack: $1 did not appear on the bus" >&2
    return 1
}

stack_wait_file() {
    local i
    for i in $(seq 200); do
        [ -e "$1" ] && return 0
        sleep 0.05
    done
    echo "stack: $1 did not appear" >&2
    return 1
}

# stack_start <size> [x11|wayland] [portal|noportal] [size of a second monitor, to the right]
# STACK_COMPOSITOR chooses the compositor: mutter (the default), gnome-shell (GNOME Shell on
# mutter, with the extensions in $STACK/home/.local/share/gnome-shell/extensions) or kwin (KDE's
# KWin, see stack_start_kwin).
stack_start() {
    local size=${1:-1024x768} mode=${2:-wayland} portal=${3:-portal} second=${4:-}
    local compositor=${STACK_COMPOSITOR:-mutter}
    STACK_LOG="$STACK/log"
    mkdir -p "$STACK/log" "$STACK/home"
    mkdir -p -m 700 "$STACK/run"
    export HOME="$STACK/home" XDG_RUNTIME_DIR="$STACK/run"
    export XDG_CONFIG_HOME="$STACK/home/.config" XDG_STATE_HOME="$STACK/home/.local/state"
    export XDG_DATA_HOME="$STACK/home/.local/share" XDG_CACHE_HOME="$STACK/home/.cache"
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GTK_A11Y=none
    unset DISPLAY WAYLAND_DISPLAY

    # buses with no activatable services: whatever runs here, this script started
    local conf
    for conf in session system; do
        cat >"$STACK/$conf.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$conf</type>
  <listen>unix:path=$STACK/run/$conf-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
        stack_spawn "dbus-$conf" dbus-daemon --config-file="$STACK/$conf.conf" --nofork --nopidfile
        stack_wait_file "$STACK/run/$conf-bus"
    done
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$STACK/run/session-bus"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$STACK/run/system-bus"

    stack_spawn pipewire pipewire
    PIPEWIRE_PID=$LAST_PID
    stack_wait_file "$XDG_RUNTIME_DIR/pipewire-0"
    stack_spawn wireplumber wireplumber

    if [ "$compositor" = kwin ]; then
        stack_start_kwin "$size" "$mode" "$portal"
        return
    fi
    local x11=(--no-x11)
    [ "$mode" = x11 ] && x11=()
    local program=mutter helper=tintwise-test-helper@tintwise.org
    if [ "$compositor" = gnome-shell ]; then
        program=gnome-shell
        # the shell looks for extensions as it starts: the tests' helper closes its overview
        mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
        cp -r "$(dirname "${BASH_SOURCE[0]}")/$helper" "$XDG_DATA_HOME/gnome-shell/extensions/"
    fi
    stack_spawn "$compositor" "$program" --headless --wayland "${x11[@]}" --wayland-display=wayland-t \
        --virtual-monitor "$size" ${second:+--virtual-monitor "$second"}
    MUTTER_PID=$LAST_PID
    stack_wait_file "$XDG_RUNTIME_DIR/wayland-t"
    stack_wait_name org.gnome.Mutter.ScreenCast
    export WAYLAND_DISPLAY=wayland-t
    if [ "$mode" = x11 ]; then
        local i
        for i in $(seq 200); do
            DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$STACK_LOG/$compositor.log" | head -n1)
            [ -n "$DISPLAY" ] && break
            sleep 0.05
        done
        [ -n "$DISPLAY" ] || { echo "stack: no X display from $compositor" >&2; return 1; }
        export DISPLAY
        # mutter lets its own children in through an authority file of its own
        XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        export XAUTHORITY
        # the display is named before XWayland takes clients (the portal's dialog needs it)
        for i in $(seq 200); do
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.05
        done
    fi
    if [ "$compositor" = gnome-shell ]; then
        stack_wait_name org.gnome.Shell
        stack_shell_extension "$helper" enable
        for i in $(seq 200); do
            gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
                -m org.gnome.Shell.Extensions.GetExtensionInfo "$helper" 2>/dev/null | grep -q "'state': <1.0>" && break
            sleep 0.05
        done
        sleep 0.5 # the overview's closing
    fi

    if [ "$portal" = portal ]; then
        stack_spawn permission-store /usr/libexec/xdg-permission-store --replace
        stack_wait_name org.freedesktop.impl.portal.PermissionStore
        stack_spawn portal-gnome env GDK_BACKEND=wayland /usr/libexec/xdg-desktop-portal-gnome --replace
        stack_wait_name org.freedesktop.impl.portal.desktop.gnome
        stack_spawn portal /usr/libexec/xdg-desktop-portal --replace
        PORTAL_PID=$LAST_PID
        stack_wait_name org.freedesktop.portal.Desktop
    fi
}

# KWin on a virtual output, with its XWayland, and KDE's portal. kwin_wayland carries a file
# capability (cap_sys_resource) that an unprivileged user in a container may not take, so a copy
# without it runs; KWIN_WAYLAND_NO_PERMISSION_CHECKS opens its fake input protocol (the tests'
# pointer and keys, kwinhelper) and its screen cast to every client, and
# KWIN_SCREENSHOT_NO_PERMISSION_CHECKS its screenshots (the tests' eyes).
stack_start_kwin() {
    local size=$1 mode=$2 portal=$3
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
    export KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
    cp /usr/bin/kwin_wayland "$STACK/kwin_wayland"
    local x11=()
    [ "$mode" = x11 ] && x11=(--xwayland)
    QT_QPA_PLATFORM=wayland QT_LOGGING_RULES="${KWIN_LOGGING:-}" stack_spawn kwin "$STACK/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --socket wayland-t \
        --width "${size%x*}" --height "${size#*x}" "${x11[@]}"
    MUTTER_PID=$LAST_PID
    stack_wait_file "$XDG_RUNTIME_DIR/wayland-t"
    export WAYLAND_DISPLAY=wayland-t
    stack_wait_name org.kde.KWin
    if [ "$mode" = x11 ]; then
        local i
        for i in $(seq 200); do
            # KWin names its X display in the environment it gives its children: ask XWayland
            XWAYLAND_PID=$(pgrep -P "$MUTTER_PID" -x Xwayland | head -n1 || true)
            if [ -n "$XWAYLAND_PID" ]; then
                DISPLAY=$(tr '\0' '\n' </proc/"$XWAYLAND_PID"/cmdline | grep '^:' | head -n1)
                [ -n "$DISPLAY" ] && break
            fi
            sleep 0.05
        done
        [ -n "$DISPLAY" ] || { echo "stack: no X display from kwin" >&2; return 1; }
        export DISPLAY
        XAUTHORITY=$(tr '\0' '\n' </proc/"$XWAYLAND_PID"/cmdline | grep -A1 '^-auth$' | tail -n1 || true)
        [ -n "$XAUTHORITY" ] && export XAUTHORITY || unset XAUTHORITY
    fi
    if [ "$portal" = portal ]; then
        stack_spawn permission-store /usr/libexec/xdg-permission-store --replace
        stack_wait_name org.freedesktop.impl.portal.PermissionStore
        QT_QPA_PLATFORM=wayland stack_spawn portal-kde /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
        stack_wait_name org.freedesktop.impl.portal.desktop.kde
        stack_spawn portal /usr/libexec/xdg-desktop-portal --replace
        PORTAL_PID=$LAST_PID
        stack_wait_name org.freedesktop.portal.Desktop
    fi
}

# Switches an extension of the stack's GNOME Shell on or off, as the Extensions app does.
# usage: stack_shell_extension <uuid> enable|disable
stack_shell_extension() {
    local method=EnableExtension
    [ "$2" = disable ] && method=DisableExtension
    gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m "org.gnome.Shell.Extensions.$method" "$1" >/dev/null
}

# Re-runs the calling script as an unprivileged user in a private folder (when run as root),
# with a clean environment. usage: stack_as_user "$0" "$@"
stack_as_user() {
    run_unprivileged tintwise-wayland tests/wayland "$@"
}
