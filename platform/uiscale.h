// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How many device pixels the window gives each pixel of its design on a high-density screen. A
// whole number, so that every line, frame and magnified cell stays a crisp block of pixels.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 3;

// The scale Qt's own variables ask for: QT_SCALE_FACTOR times the first factor of
// QT_SCREEN_SCALE_FACTORS ("2", or "name=2;name=1"), rounded to the nearest whole number. None
// when neither holds a positive number.
std::optional<int> ScaleFromQtVariables(const char* scaleFactor, const char* screenScaleFactors);

// The font resolution in the X resource database ("Xft.dpi"), which desktops set for their scale.
std::optional<double> XftDpi(std::string_view resources);

// The window's scale: Qt's variables when set, else Xft.dpi / 96 rounded down (a desktop at 150 %
// gets 1: nothing is ever cut), else 1; always kMinScale to kMaxScale. The resources are read only
// when Qt's variables do not decide.
int ChooseScale(
    const char* scaleFactor, const char* screenScaleFactors, const std::function<std::string()>& resources);

// Screen coordinates in device pixels from the toolkit's and back. The toolkit keeps each
// screen's top-left corner (`origin`) where it is and scales positions from there.
int DeviceFromLogical(int logical, int origin, int scale);
int LogicalFromDevice(int device, int origin, int scale);
