#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# One fuzz run of a target over a copy of its seed corpus in a temporary folder, so that the
# source tree is never written: run_fuzz.sh <fuzzer> <seed folder> <artifact prefix> [options].
# FUZZ_SECONDS sets the length (5 by default); FUZZ_KEEP=<folder> keeps the grown corpus in
# <folder>/<fuzzer's name>, from where a later run can start as its seed folder.
set -euo pipefail
fuzzer=$1 seeds=$2 artifacts=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/tintwise-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
find "$seeds" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$work/corpus/" \;
status=0
"$fuzzer" -max_total_time="${FUZZ_SECONDS:-5}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$@" "$work/corpus" || status=$?
if [ -n "${FUZZ_KEEP:-}" ]; then
    mkdir -p "$FUZZ_KEEP/$(basename "$fuzzer")"
    cp "$work/corpus/." "$FUZZ_KEEP/$(basename "$fuzzer")/" -r
fi
exit "$status"
