#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
# Runs the real screen layer's tests on a private Xvfb of a known size; any arguments after the
# test program go to the server.
. "$(dirname "$0")/../e2e/lib.sh"
start_x 640x480x24 "${@:3}"
"$2"
