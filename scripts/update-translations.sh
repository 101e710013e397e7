#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Brings translations/*.ts up to date with the texts in the code: new texts come in unfinished,
# texts that are gone leave, the translations of the others stay. Then translate what Qt Linguist
# (or a text editor) shows as unfinished; the build compiles the .ts files.
# usage: scripts/update-translations.sh [lupdate options, e.g. -no-obsolete is already given]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
ensure_packages qt6-l10n-tools
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
cd "$top"
# ProgramText(context, text) is translate() for code outside Qt's classes; no line numbers, so
# that a change elsewhere in a file leaves the .ts files alone
"$lupdate" -silent -locations none -no-obsolete -tr-function-alias translate+=ProgramText \
    -I "$top" -extensions cpp,h app main translations "$@" -ts translations/tintwise_*.ts
