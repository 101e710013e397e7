#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# The Debian package, as root: lintian finds no error, apt-get installs it, the installed program
# passes installed_test.sh as a new ordinary user and then as root (whose files go to a home of
# the test's own), nothing under /usr changes, and the package and the user go again.
# usage: package_test.sh tintwise_<version>_<arch>.deb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(readlink -f "$1")
user="tintwise-test-$$"
work=$(mktemp -d /tmp/tintwise-package.XXXXXX)
installed=

cleanup() {
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tintwise >/dev/null || true
    fi
    if id "$user" >/dev/null 2>&1; then
        userdel --remove "$user" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
grep -v 'running with root privileges' "$work/lintian" || true

# a package left over from a run that was stopped goes first
if dpkg-query -W -f='${Status}' tintwise 2>/dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tintwise >/dev/null
fi
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || fail "apt-get install: $(cat "$work/apt.log")"
[ -x /usr/bin/tintwise ] || fail "no /usr/bin/tintwise"
/usr/bin/tintwise --version | grep -q "^Tintwise $(dpkg-deb -f "$deb" Version)$" || fail "the installed version"
touch "$work/before"
sleep 1

# the scripts where the new user may read them
chmod 755 "$work"
mkdir -m 755 "$work/scripts"
cp "$here/lib.sh" "$here/installed_test.sh" "$work/scripts/"
chmod 644 "$work/scripts/"*
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
echo "== the installed program as the ordinary user $user"
runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" USER="$user" LANG=C.UTF-8 \
    E2E_OWN_HOME=1 E2E_IN_PLACE=1 bash "$work/scripts/installed_test.sh" /usr/bin/tintwise
echo "== the installed program as root"
E2E_IN_PLACE=1 bash "$work/scripts/installed_test.sh" /usr/bin/tintwise

# nothing the package put there changed, and nothing was added beside it
dpkg --verify tintwise >"$work/verify" 2>&1 || true
[ ! -s "$work/verify" ] || fail "installed files changed: $(cat "$work/verify")"
changed=$(find /usr/bin/tintwise /usr/share/tintwise /usr/share/applications /usr/share/metainfo \
    -newer "$work/before" 2>/dev/null)
[ -z "$changed" ] || fail "written under /usr: $changed"
[ "$(ls -A /usr/share/tintwise | tr '
' ' ')" = "starter-palettes.xml translations " ] \
    || fail "/usr/share/tintwise holds: $(ls -A /usr/share/tintwise)"
[ "$(ls -A /usr/share/tintwise/translations | tr '
' ' ')" = "tintwise_de.qm tintwise_fr.qm " ] \
    || fail "the translations are: $(ls -A /usr/share/tintwise/translations)"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tintwise >/dev/null
installed=
[ ! -e /usr/bin/tintwise ] && [ ! -e /usr/share/tintwise ] || fail "the package left files behind"
echo "PASS: package"
