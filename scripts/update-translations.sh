#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Brings translations/*.ts up to date with the texts in the code: new texts come in unfinished,
# texts that are gone leave, the translations of the others stay. Then translate what Qt Linguist
# (linguist-qt6, or a text editor) shows as unfinished; the build compiles the .ts files.
#   scripts/update-translations.sh          update the .ts files
#   scripts/update-translations.sh --check  change nothing; fail when a .ts file is behind the
#                                           code or a text has no translation (the test suite)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
ensure_packages qt6-l10n-tools
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
cd "$top"

update() {
    # ProgramText(context, text) is translate() for code outside Qt's classes; no line numbers,
    # so that a change elsewhere in a file leaves the .ts files alone
    "$lupdate" -silent -locations none -no-obsolete -tr-function-alias translate+=ProgramText \
        -I "$top" -extensions cpp,h app main translations -ts "$@"
}

if [ "${1:-}" != --check ]; then
    update translations/tintwise_*.ts
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp translations/tintwise_*.ts "$work/"
update "$work"/tintwise_*.ts
status=0
for ts in translations/tintwise_*.ts; do
    copy="$work/$(basename "$ts")"
    if ! cmp -s "$ts" "$copy"; then
        echo "$ts is behind the code: run scripts/update-translations.sh and translate the new texts" >&2
        diff -u "$ts" "$copy" | head -40 >&2 || true
        status=1
    fi
    if grep -q 'type="unfinished"' "$copy"; then
        echo "$ts: texts without a translation:" >&2
        grep -B2 'type="unfinished"' "$copy" | grep '<source>' | head -20 >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "translations: every text of the code has its translation in each language"
exit $status
