#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# "cmake --install" into a prefix of its own gives the desktop program's tree, its desktop file
# and metainfo pass their validators, and the installed program copies its starter palettes from
# that prefix's share folder on the first start. An install into ~/.local, whose share folder is
# the user's own palette folder, leaves the user's palettes as they are. Arguments: the tintwise
# binary, the build folder.
. "$(dirname "$0")/lib.sh"
build=$2
prefix="$WORK/prefix"
id=org.tintwise.Tintwise
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"

want=(bin/tintwise
    share/applications/$id.desktop
    share/doc/tintwise/changelog.gz
    share/doc/tintwise/copyright
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/tintwise.1.gz
    share/metainfo/$id.metainfo.xml
    share/tintwise/starter-palettes.xml
    share/tintwise/translations/tintwise_de.qm
    share/tintwise/translations/tintwise_fr.qm)
for size in 16 22 24 32 48 64 128 256; do
    want+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
got=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$got" = "$(printf '%s\n' "${want[@]}" | sort)" ] || fail "installed tree: $got"

for size in 16 22 24 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")" = "${size}x$size" ] \
        || fail "the $size px icon has another size"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop file"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$WORK/appstream.log" 2>&1 \
    || fail "metainfo: $(cat "$WORK/appstream.log")"
grep -q '<project_license>MIT</project_license>' "$prefix/share/metainfo/$id.metainfo.xml" || fail "no licence"
version=$("$prefix/bin/tintwise" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo's release is not $version"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/tintwise.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man page: $man_warnings"
zcat "$prefix/share/man/man1/tintwise.1.gz" | grep -q "^\.TH TINTWISE 1 .*Tintwise $version" || fail "man page version"

# the installed program, started by a user for the first time
printf '<!-- from the share folder -->' >>"$prefix/share/tintwise/starter-palettes.xml"
start_x 1024x768x24
(exec "$prefix/bin/tintwise") >"$WORK/app.log" 2>&1 &
APP_PID=$!
for i in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Tintwise' 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.05
done
[ -n "$WINDOW" ] || fail "no window: $(cat "$WORK/app.log")"
cmp -s "$prefix/share/tintwise/starter-palettes.xml" "$HOME/.local/share/tintwise/palettes.xml" \
    || fail "the starter palettes were not copied from the share folder"
xprop -id "$WINDOW" WM_CLASS | grep -q "\"$id\"" || fail "WM_CLASS: $(xprop -id "$WINDOW" WM_CLASS)"
icons=$(xprop -id "$WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
[[ "$icons" == *"Icon (16 x 16)"*"Icon (24 x 24)"* && "$icons" == *"Icon (128 x 128)"* ]] || fail "window icons: $icons"
[ "$(cd "$prefix" && find . -type f | wc -l)" -eq ${#want[@]} ] || fail "the program wrote into its prefix"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# the user's palettes, with a grab of theirs, under the prefix ~/.local: installs and reinstalls
# never touch them
mine="$HOME/.local/share/tintwise/palettes.xml"
printf '<Palettes><Palette name="Mine"><Color COLOR="#123456"></Color></Palette></Palettes>' >"$mine"
cp "$mine" "$WORK/mine.xml"
for round in 1 2; do
    cmake --install "$build" --prefix "$HOME/.local" >"$WORK/install-home.log" \
        || fail "install into ~/.local: $(cat "$WORK/install-home.log")"
    cmp -s "$mine" "$WORK/mine.xml" || fail "install $round into ~/.local changed the user's palettes.xml"
done
[ -f "$HOME/.local/share/tintwise/starter-palettes.xml" ] || fail "no starter palettes in ~/.local"
echo PASS
