// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

// Tiling window managers (sway, i3) float a window whose types include DIALOG instead of tiling it
// across the screen; the others read the first type they know, NORMAL, and keep it a window of its
// own: resizable, minimisable and in the taskbar. Written before the window is first mapped, as
// window managers read it then.
void MarkAsFloatingTool(xcb_connection_t* connection, std::uint32_t window);
