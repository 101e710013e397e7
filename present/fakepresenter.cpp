// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "present/fakepresenter.h"

#include <algorithm>

// Stands in for a window on the screen: each accepted show is logged as rectangles and its pixels
// are drawn into one picture that a test reads back. The window id is only logged, so shows of
// different windows land in the same picture. Until KeepWindowPicture gives a size the picture is
// 0 x 0, and clipping to it drops every pixel while the log still grows. A refused show changes
// nothing.
bool FakePresenter::PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (!presents_)
        return false;
    presented_.push_back({ window, x, y, width, height });
    for (std::int32_t row = 0; row < height; ++row) {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // pixels.
        const auto* line
            = reinterpret_cast<const std::uint32_t*>(pixels + stride * static_cast<std::size_t>(row));
        for (std::int32_t col = 0; col < width; ++col) {
            const std::int32_t px = x + col;
            const std::int32_t py = y + row;
            if (px >= 0 && py >= 0 && px < pictureWidth_ && py < pictureHeight_)
                PictureAt(px, py) = line[col] | 0xFF000000u;
        }
    }
    return true;
}

bool FakePresenter::PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
    const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows, const std::vector<ScreenRect>& clip,
    const std::vector<ScreenFill>& fills)
{
    if (!presents_ || !draws_ || scale < 1)
        return false;
    // Counts calls, not rectangles: a call with an empty clip still adds one.
    ++drawnShows_;
    for (const ScreenRect& c : clip) {
        presented_.push_back({ window, c.x, c.y, c.width, c.height });
        const ScreenRect drawn = c.Intersected({ x, y, columns * scale, rows * scale })
                                     .Intersected({ 0, 0, pictureWidth_, pictureHeight_ });
        // The clipping to the block keeps px - x and py - y from going negative, so the division
        // finds the right source pixel: with x = 10 and scale = 3, px = 15 reads column 1.
        for (std::int32_t py = drawn.y; py < drawn.y + drawn.height; ++py)
            for (std::int32_t px = drawn.x; px < drawn.x + drawn.width; ++px)
                PictureAt(px, py)
                    = pixels[static_cast<std::size_t>((py - y) / scale) * static_cast<std::size_t>(columns)
                          + static_cast<std::size_t>((px - x) / scale)]
                    | 0xFF000000u;
    }
    // Comes after every square is drawn, as the fills lie over them.
    DrawFills(clip, fills);
    return true;
}

bool FakePresenter::PresentFills(
    std::uint32_t window, const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills)
{
    if (!presents_ || !draws_)
        return false;
    ++drawnShows_;
    for (const ScreenRect& c : clip)
        presented_.push_back({ window, c.x, c.y, c.width, c.height });
    DrawFills(clip, fills);
    return true;
}

void FakePresenter::DrawFills(const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills)
{
    // Going through the fills in the outer loop lets a later one win where two overlap.
    for (const ScreenFill& f : fills) {
        for (const ScreenRect& c : clip) {
            const ScreenRect drawn
                = c.Intersected(f.rect).Intersected({ 0, 0, pictureWidth_, pictureHeight_ });
            for (std::int32_t py = drawn.y; py < drawn.y + drawn.height; ++py)
                for (std::int32_t px = drawn.x; px < drawn.x + drawn.width; ++px)
                    PictureAt(px, py) = f.rgb | 0xFF000000u;
        }
    }
}

void FakePresenter::KeepWindowPicture(std::int32_t width, std::int32_t height, std::uint32_t rgb)
{
    pictureWidth_ = width;
    pictureHeight_ = height;
    // Drops whatever was drawn before; neither size may be negative, as the casts would make it
    // huge.
    picture_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb | 0xFF000000u);
}

// Does no range check: x and y must lie inside the picture. At a width of 4, (1, 2) is index 9.
std::uint32_t FakePresenter::PicturePixel(std::int32_t x, std::int32_t y) const
{
    return picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth_)
        + static_cast<std::size_t>(x)];
}

// Unchecked as well, so the drawing methods clip to the picture before they call it.
std::uint32_t& FakePresenter::PictureAt(std::int32_t x, std::int32_t y)
{
    return picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth_)
        + static_cast<std::size_t>(x)];
}
