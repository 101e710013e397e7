#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Tintwise and starts it on your display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# the program alone, and with it all that cpack needs for the package
cmake --build "$top/build" --target tintwise
exec "$top/build/app/tintwise"
