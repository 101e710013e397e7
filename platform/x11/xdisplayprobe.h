// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// What the X server on DISPLAY offers, asked before the toolkit starts (the toolkit aborts the
// program when it cannot open its display).
struct XDisplayProbe {
    bool answers = false;
    // A rootless XWayland's root window has no picture: reading it fails.
    bool rootReadable = false;
};

XDisplayProbe ProbeXDisplay();
