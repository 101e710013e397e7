// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The X resource database of the display named by $DISPLAY (the RESOURCE_MANAGER property of its
// first root window), where desktops publish settings such as Xft.dpi. Empty when there is no
// display or no database.
std::string ReadXResources();
