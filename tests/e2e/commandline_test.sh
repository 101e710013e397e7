#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The command line of the real program, with no display at all: help, version, a wrong option.
. "$(dirname "$0")/lib.sh"
install_app
unset DISPLAY WAYLAND_DISPLAY
app="$WORK/app/tintwise"

out=$("$app" --version) || fail "--version exited with $?"
[[ "$out" =~ ^Tintwise\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$out'"

out=$("$app" --help) || fail "--help exited with $?"
grep -q -- '--version' <<<"$out" || fail "--help lacks --version: $out"
grep -qF "$HOME/.config/tintwise/Tintwise.ini" <<<"$out" || fail "--help does not name the options file: $out"
grep -qF "$HOME/.local/share/tintwise/palettes.xml" <<<"$out" || fail "--help does not name the palette file"
grep -q "portable" <<<"$out" || fail "--help does not say how to choose portable mode"
: >"$WORK/app/Tintwise.ini"
"$app" --help | grep -qF "$WORK/app/palettes.xml" || fail "--help does not name the portable files"
rm "$WORK/app/Tintwise.ini"

set +e
err=$("$app" --no-such-option 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "an unknown option exited with $rc"
grep -q "Unknown option 'no-such-option'" <<<"$err" || fail "an unknown option said: $err"
# none of this made a file
[ "$(ls -A "$WORK/app")" = tintwise ] || fail "files made: $(ls -A "$WORK/app")"
[ -z "$(ls -A "$HOME")" ] || fail "files made in the home folder: $(ls -A "$HOME")"
echo PASS
