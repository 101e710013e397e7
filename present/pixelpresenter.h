// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

// Shows pixels of a top-level window of this program on the screen without the toolkit's
// repaint: the X side implements it (platform/x11/xcbpresenter.h). No Qt here, so that a
// platform implements it without the toolkit.
class PixelPresenter
{
public:
    virtual ~PixelPresenter() = default;

    // Whether PresentImage can show this window's pixels; cheap to ask again.
    virtual bool CanPresent(std::uint32_t window) = 0;
    // Shows width x height pixels at (x, y) of the window, without waiting for a reply. The
    // pixels are 32-bit 0xffRRGGBB values (the top byte is ignored) in rows stride bytes apart.
    // False when they cannot be shown; the caller then repaints through the toolkit. What is
    // sent reaches the screen at the next Flush.
    virtual bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
        = 0;
    virtual void Flush() = 0;
};
