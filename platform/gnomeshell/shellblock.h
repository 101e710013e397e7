// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A block of the screen as the shell paints it: a PNG of the area it painted (clipped to its
// stage), laid over the monitors. Decoded with the PNG library itself: the toolkit's image
// reader looks up its image plugins at every read, which cost more than the decoding.
class ShellBlock
{
public:
    // Takes the PNG of `area` (in the screen's units; a scaled monitor paints more pixels than
    // its units, and one pixel of each unit is taken); false, and nothing shown, when it does not
    // decode.
    bool Decode(const std::uint8_t* png, std::size_t length, const ScreenRect& area);
    // The width x height block at (left, top) into out[row * width + column] as colour
    // references: each monitor's part from the picture, what lies between and beyond the monitors
    // or outside the area kOffScreenColor.
    void CopyTo(const std::vector<ScreenRect>& monitors, std::int32_t left, std::int32_t top,
        std::int32_t width, std::int32_t height, std::uint32_t* out) const;

private:
    ScreenRect area_;
    std::vector<std::uint8_t> decoded_; // as the PNG's size gives it
    std::vector<std::uint8_t> pixels_; // BGRx rows of the area, when the PNG's size differs
    const std::uint8_t* bits_ = nullptr; // the area's pixels, in one of the two
};
