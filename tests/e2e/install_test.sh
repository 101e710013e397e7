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
    share/doc/tintwise/changelog.Debian.gz
    share/doc/tintwise/changelog.gz
    share/doc/tintwise/copyright
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/tintwise.1.gz
    share/metainfo/$id.metainfo.xml
    share/mime/packages/$id.xml
    share/tintwise/starter-palettes.xml
    share/tintwise/translations/tintwise_de.qm
    share/tintwise/translations/tintwise_fr.qm
    share/gnome-shell/extensions/tintwise@tintwise.org/extension.js
    share/gnome-shell/extensions/tintwise@tintwise.org/metadata.json)
for size in 16 22 24 32 48 64 128 256; do
    want+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
got=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$got" = "$(printf '%s\n' "${want[@]}" | sort)" ] || fail "installed tree: $got"
# the GNOME Shell extension answers the program installed beside it, whatever the prefix
ext="$prefix/share/gnome-shell/extensions/tintwise@tintwise.org"
beside=$(grep -o "resolve_relative_path('[^']*')" "$ext/extension.js" | sed "s/.*('\(.*\)')/\1/")
[ "$(readlink -f "$ext/$beside")" = "$(readlink -f "$prefix/bin/tintwise")" ] \
    || fail "the extension answers $ext/$beside, not the program beside it"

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
# German and French beside every English text of the menu entry and the metainfo
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
english_paragraphs=$(grep -c '<p>' "$metainfo")
for lang in de fr; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$prefix/share/applications/$id.desktop" || fail "the desktop file has no $key[$lang]"
    done
    for element in summary caption; do
        grep -q "<$element xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $element in $lang"
    done
    [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" = "$english_paragraphs" ] ||
        fail "the metainfo's paragraphs in $lang are not its $english_paragraphs English ones"
done
# the palette types the desktop file declares are known by name and by content (a swatch file
# whose name says nothing is still one)
mkdir -p "$WORK/mime/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$WORK/mime/mime/packages/"
update-mime-database "$WORK/mime/mime" >"$WORK/mime.log" 2>&1 || fail "update-mime-database: $(cat "$WORK/mime.log")"
printf 'GIMP Palette\nName: Warm\n255 128 0\tOrange\n' >"$WORK/warm.gpl"
printf 'ASEF\0\1\0\0\0\0\0\0' >"$WORK/empty.ase"
cp "$WORK/empty.ase" "$WORK/swatches"
for file in warm.gpl:application/x-gimp-palette empty.ase:application/x-adobe-swatch-exchange \
    swatches:application/x-adobe-swatch-exchange; do
    type=$(XDG_DATA_DIRS="$WORK/mime:/usr/share" gio info -a standard::content-type "$WORK/${file%%:*}" |
        awk '/standard::content-type/ {print $2}')
    [ "$type" = "${file#*:}" ] || fail "${file%%:*} is taken for $type"
done
for type in application/x-gimp-palette application/x-adobe-swatch-exchange; do
    grep -q "^MimeType=.*$type;" "$prefix/share/applications/$id.desktop" || fail "the desktop file does not open $type"
done
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/tintwise.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man page: $man_warnings"
zcat "$prefix/share/man/man1/tintwise.1.gz" | grep -q "^\.TH TINTWISE 1 .*Tintwise $version" || fail "man page version"

# the installed program, started by a user for the first time
printf '<!-- from the share folder -->' >>"$prefix/share/tintwise/starter-palettes.xml"
start_x 1024x768x24
(exec "$prefix/bin/tintwise") >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_window
cmp -s "$prefix/share/tintwise/starter-palettes.xml" "$HOME/.local/share/tintwise/palettes.xml" \
    || fail "the starter palettes were not copied from the share folder"
xprop -id "$WINDOW" WM_CLASS | grep -q "\"$id\"" || fail "WM_CLASS: $(xprop -id "$WINDOW" WM_CLASS)"
icons=$(xprop -id "$WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
[[ "$icons" == *"Icon (16 x 16)"*"Icon (24 x 24)"* && "$icons" == *"Icon (128 x 128)"* ]] || fail "window icons: $icons"
# the window's icon (the program's own copy of the pixels) shows what the installed PNGs show: a
# colour off by more than the rounding of premultiplied alpha means the copy lost its byte order
xprop -id "$WINDOW" -f _NET_WM_ICON 32c _NET_WM_ICON >"$WORK/icon.txt"
worst=$(python3 - "$WORK/icon.txt" "$prefix/share/icons/hicolor" "$id" <<'PY'
import subprocess, sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
worst, at = 0, 0
while at + 2 <= len(values):
    size, pixels = values[at], values[at + 2:at + 2 + values[at] * values[at + 1]]
    at += 2 + len(pixels)
    png = f"{sys.argv[2]}/{size}x{size}/apps/{sys.argv[3]}.png"
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    for k, argb in enumerate(pixels):
        want = rgba[4 * k:4 * k + 4]
        got = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24)
        worst = max(worst, abs(got[3] - want[3]) if want[3] == 0 else max(abs(g - w) for g, w in zip(got, want)))
print(worst)
PY
) || fail "the window's icon could not be compared"
[ "$worst" -le 1 ] || fail "the window's icon is off its PNGs by $worst in a channel"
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
