#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The installed program in German and French: its window and --help speak the language
# (the translations found where they are installed), and no text is cut: none runs into its
# neighbour or reaches the edge where its control clips it. In C and in a language without a
# translation every text is as written. The screenshots are kept to be looked at.
# Arguments: the tintwise binary, the build folder, the textpixels helper, the screenshots' folder.
. "$(dirname "$0")/lib.sh"
build=$2
textpixels=$3
shots=$4
mkdir -p "$shots"
prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
program="$prefix/bin/tintwise"

# --help and the command line's errors: the language of the messages, and none for C
help_in() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@" "$program" --help; }
english=$(help_in LANG=C.UTF-8)
[[ "$english" == "Usage: tintwise [options]"* ]] || fail "English help: $english"
for setting in "LANG=C" "LANG=POSIX" "LANG=es_ES.UTF-8" "LANG=C LANGUAGE=de" "LANG=de_DE.UTF-8 LC_MESSAGES=C" \
    "LANG=de_DE.UTF-8 LC_ALL=C.UTF-8"; do
    # shellcheck disable=SC2086
    [ "$(help_in $setting)" = "$english" ] || fail "--help with $setting is not the English text"
done
[[ "$(help_in LANG=de_DE.UTF-8)" == "Aufruf: tintwise [Optionen]"* ]] || fail "German help: $(help_in LANG=de_DE.UTF-8)"
[[ "$(help_in LANG=fr_CA.UTF-8)" == "Usage : tintwise [options]"* ]] || fail "French help"
[[ "$(help_in LANG=de_AT.UTF-8 LANGUAGE=fr)" == "Usage : tintwise"* ]] || fail "LANGUAGE does not come first"
error=$(LANG=de_DE.UTF-8 "$program" --bogus 2>&1 || true)
[ "$error" = "$(printf 'tintwise: Unbekannte Option „bogus“.\n„tintwise --help“ liefert weitere Informationen.')" ] \
    || fail "German error: $error"

start_x 1024x768x24
start_wm
start_accessibility
xsetroot -solid '#FFE4C4'
xdotool mousemove 900 700

# The installed program in one language, as a user starts it; its tree ($WORK/$1.tree) and a
# picture of its window ($WORK/$1.png, and the window alone in the screenshots' folder).
run_in() {
    local language=$1
    rm -rf "$HOME/.config/tintwise" "$HOME/.local/share/tintwise"
    env LANG="$language" "$program" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_window
    focus_app
    wait_caption "Tintwise - FFE4C4"
    xdotool key ctrl+g
    sleep 1.3 # the loop rests, the names catch up
    look_at_window "$language" "$shots/translation_test_${language%%.*}.png"
}
expect_names() { # language, then names its window shows
    local language=$1 name
    shift
    for name in "$@"; do
        grep -qF "\"name\": \"$name\"," "$WORK/$language.tree" \
            || fail "no '$name' in $language: $(grep -o '"name": "[^"]*"' "$WORK/$language.tree" | head -60 | tr '\n' ' ')"
    done
}
check_texts() {
    /usr/bin/python3 "$(dirname "$0")/textcheck.py" cut "$WORK/$1.tree" "$WORK/$1.png" "$textpixels" \
        || fail "a text is cut in $1 (see $shots)"
}
# A chip's menu, opened as a user opens it, for the screenshots.
chip_menu() {
    read -r X Y < <(client_origin)
    xdotool mousemove $((X + 1 + 43 + 14)) $((Y + 1 + 41 + 15 + 15)) click 3
    sleep 0.5
    import -window root "$WORK/$1.menu.png"
    convert "$WORK/$1.menu.png" -crop "420x500+$((X - 10))+$((Y - 10))" +repage "$shots/translation_test_${1%%.*}_menu.png"
    xdotool key Escape
    xdotool mousemove 900 700
}

run_in de_DE.UTF-8
expect_names de_DE.UTF-8 "Paletten" "Neu" "Name" "Entf." "Bereich Chips, offen" "Chip 1, FFE4C4, festgehalten, aktuell" \
    "Strg+G hält eine Farbe fest, F1, F2.. wählen Farbchips" "Rot" "Grün" "Blau" "Hex  Dez" "Rot, hexadezimal" \
    "Farbname, Bisque" "Dezimal kopieren" "Websafe runden" "Farbt." "Sätt." "Hell." "Lupe" "Gitter" "Zoom" "Lupe, 10-fach"
check_texts de_DE.UTF-8
chip_menu de_DE.UTF-8
close_app_alt_f4
APP_PID=

run_in fr_FR.UTF-8
expect_names fr_FR.UTF-8 "Palettes" "Nouv." "Modif." "Suppr." "Panneau Pastilles, ouvert" "Pastille 1, FFE4C4, fixée, actuelle" \
    "Ctrl+G capture une couleur, F1, F2.. choisissent les pastilles" "Rouge" "Vert" "Bleu" "Hex  Déc" \
    "Rouge, hexadécimal" "Copier en décimal" "Websafe proche" "Tein." "Satur." "Lum." "Loupe" "Grille" "Zoom"
check_texts fr_FR.UTF-8
chip_menu fr_FR.UTF-8
close_app_alt_f4
APP_PID=

# without a translation for the language: the window's texts as written
run_in es_ES.UTF-8
expect_names es_ES.UTF-8 "Palettes" "New" "Chip 1, FFE4C4, held, current" \
    "Use Ctrl+G to grab a Color, keys F1, F2.. select color chips" "Red, hexadecimal" "Snap to Websafe"
check_texts es_ES.UTF-8
close_app_alt_f4
echo PASS
