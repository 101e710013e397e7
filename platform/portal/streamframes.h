// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One stream's newest frame as it lies among the positions Tintwise shows.
struct StreamFrame {
    ScreenPoint origin; // where the frame's top-left pixel is
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint8_t* pixels = nullptr; // rows of 32-bit pixels, stride bytes apart
    std::size_t stride = 0;
    bool redFirst = false; // RGBx byte order; else BGRx
};

// Reads the width x height block at (left, top) out of the frames into out[row * width + column]
// as colour references; a pixel no frame covers is kOffScreenColor.
void CopyBlock(const std::vector<StreamFrame>& frames, std::int32_t left, std::int32_t top,
    std::int32_t width, std::int32_t height, std::uint32_t* out);

// The point the magnifier reads: the pointer plus an offset the arrow keys move. A client may not
// move the real pointer, so the keys step this point instead, and it goes back onto the pointer as
// soon as the pointer itself moves.
class ProbePoint
{
public:
    // The pointer as the newest buffer gives it; a new position drops the offset.
    void PointerAt(ScreenPoint p)
    {
        if (known_ && p == pointer_)
            return;
        pointer_ = p;
        offset_ = {};
        known_ = true;
    }
    // Moves the probe to p, pulled back into bounds.
    void MoveTo(ScreenPoint p, const ScreenRect& bounds);
    ScreenPoint At() const { return { pointer_.x + offset_.x, pointer_.y + offset_.y }; }
    ScreenPoint Pointer() const { return pointer_; }
    bool Known() const { return known_; }

private:
    ScreenPoint pointer_;
    ScreenPoint offset_;
    bool known_ = false;
};
