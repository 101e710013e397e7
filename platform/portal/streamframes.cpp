// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/streamframes.h"

#include <algorithm>
#include <cstring>

// Builds one block of colour references out of several monitors' frames, and steps the magnifier's
// point within given bounds. CopyBlock first fills the block with the off-screen colour, then
// copies in the part each frame shares with it, so where frames overlap the later one wins. MoveTo
// keeps only the distance from the pointer, which At adds back.
void CopyBlock(const std::vector<StreamFrame>& frames, std::int32_t left, std::int32_t top,
    std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (width <= 0 || height <= 0)
        return;
    std::fill(out, out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOffScreenColor);
    for (const StreamFrame& f : frames) {
        if (!f.pixels)
            continue;
        // Clipping to both rectangles keeps the reads inside the frame and the writes inside the
        // block: with left -2, width 4 and a frame starting at 0, columns 2 and 3 are written.
        const ScreenRect part = ScreenRect { left, top, width, height }.Intersected(
            { f.origin.x, f.origin.y, f.width, f.height });
        const std::int64_t x0 = part.x, x1 = std::int64_t { part.x } + part.width;
        const std::int64_t y0 = part.y, y1 = std::int64_t { part.y } + part.height;
        for (std::int64_t y = y0; y < y1; ++y) {
            const std::uint8_t* src = f.pixels + static_cast<std::size_t>(y - f.origin.y) * f.stride
                + static_cast<std::size_t>(x0 - f.origin.x) * 4;
            std::uint32_t* dst = out + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width)
                + static_cast<std::size_t>(x0 - left);
            for (std::int64_t x = x0; x < x1; ++x, src += 4) {
                const std::uint32_t r = f.redFirst ? src[0] : src[2];
                const std::uint32_t g = src[1];
                const std::uint32_t b = f.redFirst ? src[2] : src[0];
                *dst++ = r | (g << 8) | (b << 16);
            }
        }
    }
}

void ProbePoint::MoveTo(ScreenPoint p, const ScreenRect& bounds)
{
    // Empty bounds would hand std::clamp an upper limit below the lower one, which is undefined.
    if (bounds.width > 0 && bounds.height > 0) {
        p.x = std::clamp(p.x, bounds.x, bounds.x + bounds.width - 1);
        p.y = std::clamp(p.y, bounds.y, bounds.y + bounds.height - 1);
    }
    offset_ = { p.x - pointer_.x, p.y - pointer_.y };
}
