#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# A packager's build: with the flags of dpkg-buildflags exported (hardening=+all, as debhelper
# passes them), every compile gets the stack protector and exactly one -D_FORTIFY_SOURCE, even
# with our own hardening off (CMake alone never reads CPPFLAGS), and every link RELRO and
# immediate binding. Only configures; the package's own binary is checked by package_test.sh.
# usage: buildflags_test.sh SOURCE_DIR
set -euo pipefail
src=$(readlink -f "$1")
work=$(mktemp -d /tmp/tintwise-buildflags.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
grep -q -- '-D_FORTIFY_SOURCE' <<<"$CPPFLAGS" || fail "dpkg-buildflags gives no fortify: $CPPFLAGS"

for hardening in OFF ON; do
    build="$work/$hardening"
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DTINTWISE_HARDENING=$hardening \
        -DTINTWISE_BENCH=OFF >"$work/cmake.log" 2>&1 || fail "configure: $(cat "$work/cmake.log")"
    python3 - "$build/compile_commands.json" "$hardening" <<'PY' || exit 1
import json, sys
commands = json.load(open(sys.argv[1]))
assert commands, "no compile commands"
for c in commands:
    words = c["command"].split()
    fortify = [w for w in words if w.startswith("-D_FORTIFY_SOURCE")]
    if len(fortify) != 1 or "-fstack-protector-strong" not in words:
        print(f"FAIL: hardening {sys.argv[2]}: {c['file']} is compiled with {fortify}: {c['command']}",
              file=sys.stderr)
        sys.exit(1)
PY
    links=$(grep -c '^  LINK_FLAGS = ' "$build/build.ninja" || true)
    [ "$links" -gt 0 ] || fail "hardening $hardening: no links"
    unhardened=$(grep '^  LINK_FLAGS = ' "$build/build.ninja" | grep -v -- '-z,relro.*-z,now' || true)
    [ -z "$unhardened" ] || fail "hardening $hardening: a link without RELRO and bindnow: $unhardened"
done
echo PASS
