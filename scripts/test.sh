#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Tintwise and runs the whole test suite through CTest:
# every test in a Release build with warnings as errors, then the Debian package made from that
# build, checked, installed and used as a new user, and removed; the unit, widget and Wayland tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the whole tree but the benchmarks
# built once more with clang (warnings are errors there too), and short runs of the fuzz targets
# in a clang build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

echo "== layout"
"$top/scripts/check-format.sh"

echo "== build (Release, warnings as errors) and test"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTWISE_WERROR=ON >/dev/null
# the package is made from what run.sh builds, the program alone, as the README says it can be
cmake --build "$top/build" -j "$jobs" --target tintwise
rm -f "$top/build"/tintwise_*.deb
(cd "$top/build" && cpack -G DEB >/dev/null)
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "== the Debian package: lintian, hardening, apt-get install, the installed program as a new user, removal"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" bash "$top/tests/e2e/package_test.sh" "$top/build"/tintwise_*_*.deb

echo "== unit and widget tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTINTWISE_SANITIZE=ON \
      -DTINTWISE_BENCH=OFF -DTINTWISE_WERROR=ON >/dev/null
cmake --build "$top/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -L 'unit|widget'
# the screen cast's receiving thread and the wlroots overlay, through the Wayland and wlroots tests
# (what the toolkit and the desktop's libraries keep until exit is not counted as a leak)
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -R '^e2e_w(ayland|lroots)_'

echo "== the whole tree, window and tests included, built with clang"
# the benchmarks are built (with warnings as errors) in the Release build above
CXX=clang++ cmake -S "$top" -B "$top/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTINTWISE_BENCH=OFF \
      -DTINTWISE_WERROR=ON >/dev/null
cmake --build "$top/build-clang" -j "$jobs"

if [ -f "$top/tests/fuzz/CMakeLists.txt" ]; then
    echo "== fuzz targets, short runs"
    CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DTINTWISE_GUI=OFF -DTINTWISE_FUZZ=ON -DTINTWISE_BENCH=OFF -DTINTWISE_WERROR=ON >/dev/null
    cmake --build "$top/build-fuzz" -j "$jobs"
    ctest --test-dir "$top/build-fuzz" --output-on-failure -j "$jobs" -L fuzz
fi
echo "== all tests passed"
