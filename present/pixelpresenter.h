// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A solid rectangle in a 0xffRRGGBB colour.
struct ScreenFill {
    ScreenRect rect;
    std::uint32_t rgb = 0;
    friend bool operator==(const ScreenFill&, const ScreenFill&) = default;
};

// Shows pixels of a top-level window of this program on the screen without the toolkit's
// repaint; the X side implements it (platform/x11/xcbpresenter.h). No Qt here, so that a
// platform implements it without the toolkit. Nothing waits for a reply: what is sent reaches
// the screen at the next Flush. A call that answers false sent nothing; the caller then
// repaints through the toolkit.
class PixelPresenter
{
public:
    virtual ~PixelPresenter() = default;

    // Whether PresentImage can show this window's pixels; cheap to ask again.
    virtual bool CanPresent(std::uint32_t window) = 0;
    // Shows width x height pixels at (x, y) of the window. The pixels are 32-bit 0xffRRGGBB
    // values (the top byte is ignored) in rows stride bytes apart.
    virtual bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
        = 0;
    // Shows a block of columns x rows pixels (0xffRRGGBB, row after row) enlarged: pixel (i, j)
    // of the block fills the scale x scale square at (x + i * scale, y + j * scale), and the
    // fills are laid over the squares in their order. Nothing reaches the window outside the
    // clip rectangles (in the window, not overlapping). The screen does the enlarging, so only
    // the block itself is sent.
    virtual bool PresentEnlarged(std::uint32_t /*window*/, std::int32_t /*x*/, std::int32_t /*y*/,
        std::int32_t /*scale*/, const std::uint32_t* /*pixels*/, std::int32_t /*columns*/,
        std::int32_t /*rows*/, const std::vector<ScreenRect>& /*clip*/,
        const std::vector<ScreenFill>& /*fills*/)
    {
        return false;
    }
    // Fills rectangles of the window with their colours, in their order, nothing outside the
    // clip rectangles; as PresentEnlarged, with no block.
    virtual bool PresentFills(std::uint32_t /*window*/, const std::vector<ScreenRect>& /*clip*/,
        const std::vector<ScreenFill>& /*fills*/)
    {
        return false;
    }
    // A screen that shows a window only through the toolkit's own image of it (a Wayland surface
    // takes whole buffers, the toolkit's): PresentImage is never called, and the changed
    // rectangles of the image go to the toolkit's flush instead.
    virtual bool FlushesToolkitImage() const { return false; }
    virtual void Flush() = 0;
};
