#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Tintwise on a headless GNOME Shell with its extension, installed in the user's own folders as
# `cmake --install --prefix ~/.local` puts it. Switched on, the installed program opens a Wayland
# window, which the extension keeps above the others, and reads the screen through it, with no
# screen cast and no dialog: the magnifier's cells and the readouts equal the picture around the
# pointer, also after the loop rested, and a change of the picture under the resting pointer is
# shown; the window's pixels are the same as through the toolkit's ordinary repaint with the
# block read at every tick (TINTWISE_PLAIN_PAINT=1 TINTWISE_PLAIN_READ=1). The position stored in
# Tintwise.ini is kept. Switched
# off while Tintwise runs, the magnifier says so; switched on again, it follows the pointer
# again. A copy of the program elsewhere is not answered: it asks the portal, with the first
# start's notice before the dialog.
# usage: shell_test.sh <tintwise> <castprobe> <folder of the extension's built forms>
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stack.sh"
stack_as_user "$0" "$@"
TINTWISE=$(readlink -f "$1")
CASTPROBE=$(readlink -f "$2")
FORMS=$(readlink -f "$3")
. "$here/helpers.sh"
trap stack_cleanup EXIT

uuid=tintwise@tintwise.org
# installed before the shell starts, which looks for extensions then
bin="$STACK/home/.local/bin"
mkdir -p "$bin" "$STACK/home/.local/share/gnome-shell/extensions" "$STACK/app"
cp -r "$FORMS/43/$uuid" "$STACK/home/.local/share/gnome-shell/extensions/"
cp "$TINTWISE" "$(dirname "$TINTWISE")/palettes.xml" "$bin/"
printf '[Options]\nX=40\nY=60\nWidth=284\nHeight=463\n' >"$bin/Tintwise.ini"
STACK_COMPOSITOR=gnome-shell start_desktop 1024x768 x11 portal
stack_shell_extension "$uuid" enable
stack_wait_name org.tintwise.Tintwise.Pixels
token_file="$XDG_STATE_HOME/tintwise/screencast-token"

# At rest over (x, y): the picture turns one colour under the still pointer and back, and the
# window shows each; then the window's client area as the screen shows it goes to $STACK/$3.
rest_and_change() {
    local x=$1 y=$2 ox oy
    sleep 1.5 # past the second after which the loop rests
    pattern_command fill 3366CC
    wait_caption "Tintwise - 3366CC"
    check_readout 3366CC
    pattern_command pattern
    wait_caption "Tintwise - $(pattern_rgb "$x" "$y")"
    check_magnifier "$x" "$y"
    sleep 0.3
    read -r ox oy < <(client_origin)
    screen_block "$ox" "$oy" 273 415 | tr ' ' '\n' >"$STACK/$3"
}

# the installed program: a Wayland window kept above, no dialog, no token, no cast of the portal
NATIVE=1
ln -s "$bin/tintwise" "$STACK/app/tintwise"
start_tintwise
wait_window
case $(native_window) in above*) ;; *) fail "the window is not kept above: $(native_window)" ;; esac
for at in "700 500" "701 500" "900 120"; do
    read -r x y <<<"$at"
    pointer_move "$x" "$y"
    wait_caption "Tintwise - $(pattern_rgb "$x" "$y")"
    check_magnifier "$x" "$y"
    check_readout "$(pattern_rgb "$x" "$y")"
done
[ ! -e "$token_file" ] || fail "the extension's reads asked the portal for a cast"
no_dialog_shown
# past the second after which the loop rests, a motion is reported and followed
sleep 1.5
pointer_move 600 650
wait_caption "Tintwise - $(pattern_rgb 600 650)"
check_magnifier 600 650
rest_and_change 600 650 fast.pixels

# switched off while Tintwise runs: the notice; on again: live again
: >"$STACK_LOG/app.log"
stack_shell_extension "$uuid" disable
wait_log "extension was switched off"
expect_notice
stack_shell_extension "$uuid" enable
wait_log "extension is back"
pointer_move 640 420
wait_caption "Tintwise - $(pattern_rgb 640 420)"
check_magnifier 640 420
case $(native_window) in above*) ;; *) fail "back on, the window is not kept above" ;; esac
stop_tintwise

# the plain paths: the same pixels
pointer_move 600 650
TINTWISE_PLAIN_PAINT=1 TINTWISE_PLAIN_READ=1 start_tintwise
wait_window
wait_caption "Tintwise - $(pattern_rgb 600 650)"
rest_and_change 600 650 plain.pixels
stop_tintwise
[ -s "$STACK/fast.pixels" ] && cmp -s "$STACK/fast.pixels" "$STACK/plain.pixels" \
    || fail "the window's pixels differ from the toolkit's repaint's: $(diff "$STACK/fast.pixels" "$STACK/plain.pixels" | head -n 4)"
# a Wayland window cannot learn where it is: the stored position stays as it was
grep -q '^X=40\s*$' "$bin/Tintwise.ini" && grep -q '^Y=60\s*$' "$bin/Tintwise.ini" \
    || fail "the stored position changed: $(cat "$bin/Tintwise.ini")"

# a copy of the program that is not the installed one is refused and goes to the portal: the
# window shows first, with the notice that says why the dialog comes
rm "$STACK/app/tintwise"
: >"$STACK_LOG/app.log"
start_tintwise
wait_window
wait_log "does not answer this program"
expect_notice
answer_share_dialog
pointer_move 700 500
wait_caption "Tintwise - $(pattern_rgb 700 500)"
check_magnifier 700 500
[ -f "$token_file" ] || fail "the portal's grant was not kept"
stop_tintwise
echo PASS
