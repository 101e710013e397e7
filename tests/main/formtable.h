// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// Where the form puts its controls at the design size: the parent and the place in it.
struct FormRow {
    // No name occurs twice in the table, so a name alone picks out one row.
    const char* name;
    // A parent other than frmMain has a row of its own, placed above the rows of its children.
    const char* parent;
    // x and y count from the parent's corner, so a place in the form is a sum along the parents:
    // txtHiLite is at 1 + 2 + 9 = 12 across and 255 + 15 + 1 = 271 down.
    int x, y, width, height;
};

// The four groups and the status bar stack without gaps: 1 + 41 = 42, 42 + 97 = 139, 139 + 116 =
// 255, 255 + 162 = 417. A new height for one group therefore moves every row of frmMain below it.
inline constexpr FormRow kFormTable[] = {
    { "grpPalettes", "frmMain", 1, 1, 274, 41 },
    { "grpChips", "frmMain", 1, 42, 274, 97 },
    { "grpColor", "frmMain", 1, 139, 274, 116 },
    { "grpMagnify", "frmMain", 1, 255, 274, 162 },
    { "statusBar", "frmMain", 1, 417, 274, 17 },
    { "imgTogglePalettes", "grpPalettes", 56, 2, 9, 9 },
    { "imgToggleMagnify", "grpMagnify", 56, 2, 9, 9 },
    { "cboPalettes", "grpPalettes", 10, 15, 136, 20 },
    { "cmdNew", "grpPalettes", 150, 15, 35, 17 },
    { "cmdEdit", "grpPalettes", 188, 15, 35, 17 },
    { "cmdDelete", "grpPalettes", 226, 15, 38, 17 },
    { "txtColor1", "grpChips", 11, 15, 29, 30 },
    { "txtColor8", "grpChips", 235, 15, 29, 30 },
    { "txtColor9", "grpChips", 10, 47, 30, 30 },
    { "txtColor16", "grpChips", 235, 47, 29, 30 },
    { "lblCtrlH", "grpChips", 10, 80, 254, 12 },
    { "txtR", "grpColor", 40, 28, 22, 17 },
    { "txtDecB", "grpColor", 65, 70, 25, 17 },
    { "txtNamedColor", "grpColor", 101, 15, 104, 16 },
    { "txtColorCurrent", "grpColor", 101, 28, 58, 17 },
    { "txtDecRGB", "grpColor", 101, 49, 59, 17 },
    { "txtRGB", "grpColor", 101, 70, 59, 17 },
    { "panColorChart", "grpColor", 161, 28, 34, 17 },
    { "cmdCopyDec", "grpColor", 161, 49, 35, 17 },
    { "cmdCopy", "grpColor", 161, 70, 35, 17 },
    { "cmdSnap", "grpColor", 161, 91, 98, 17 },
    { "txtHue", "grpColor", 233, 28, 25, 17 },
    { "txtLightness", "grpColor", 233, 70, 25, 17 },
    { "txtToken", "grpColor", 193, 60, 0, 0 },
    { "panMagnifyTop", "grpMagnify", 2, 15, 270, 20 },
    { "txtHiLite", "panMagnifyTop", 9, 1, 13, 13 },
    { "chkHiLite", "panMagnifyTop", 24, 0, 50, 16 },
    { "txtGrid", "panMagnifyTop", 89, 1, 13, 13 },
    { "chkGrid", "panMagnifyTop", 104, 0, 50, 16 },
    { "bevMagnify", "panMagnifyTop", 0, 18, 270, 2 },
    { "cboMagnification", "grpMagnify", 213, 11, 38, 20 },
    { "pntMagnify", "grpMagnify", 2, 35, 270, 125 },
};
