// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/pixelpresenter.h"

#include <vector>

// A presenter for tests and benchmarks: it refuses unless a test asks it to show, keeps the
// rectangle of each show, and draws what it is shown into a picture of the window as a server
// would, once a test gives that picture a size.
class FakePresenter : public PixelPresenter
{
public:
    struct Presented {
        std::uint32_t window;
        std::int32_t x, y, width, height;
    };
    bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride) override;
    bool CanPresent(std::uint32_t /*window*/) override { return presents_; }
    // Answered only while it draws too; the clip rectangles are kept as shown.
    bool PresentFills(std::uint32_t window, const std::vector<ScreenRect>& clip,
        const std::vector<ScreenFill>& fills) override;
    bool PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
        const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows,
        const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills) override;
    void Flush() override { ++flushes_; }
    void SetPresents(bool presents) { presents_ = presents; }
    void SetDraws(bool draws) { draws_ = draws; }
    int DrawnShows() const { return drawnShows_; } // of PresentEnlarged and PresentFills
    // What a window shows, as a server would keep it, once a test gives it a size: everything
    // shown is drawn into it, in 0xffRRGGBB pixels row after row.
    void KeepWindowPicture(std::int32_t width, std::int32_t height, std::uint32_t rgb);
    std::uint32_t PicturePixel(std::int32_t x, std::int32_t y) const;
    std::int32_t PictureWidth() const { return pictureWidth_; }
    std::int32_t PictureHeight() const { return pictureHeight_; }
    const std::vector<Presented>& Shown() const { return presented_; }
    void ClearShown() { presented_.clear(); }
    int Flushes() const { return flushes_; }

private:
    bool presents_ = false;
    bool draws_ = false;
    int drawnShows_ = 0;
    std::vector<Presented> presented_;
    int flushes_ = 0;
    void DrawFills(const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills);
    std::uint32_t& PictureAt(std::int32_t x, std::int32_t y);
    std::vector<std::uint32_t> picture_;
    std::int32_t pictureWidth_ = 0;
    std::int32_t pictureHeight_ = 0;
};
