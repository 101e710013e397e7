// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

// Tiling window managers (sway, i3) float a dialog instead of tiling it across the screen; the
// others keep treating it as a window of its own, resizable and in the taskbar. Written before the
// window is first mapped, as window managers read it then; NORMAL follows for those that know no
// dialogs.
void MarkAsFloatingTool(xcb_connection_t* connection, std::uint32_t window);
