// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <functional>
#include <string>
#include <vector>

// A synthetic screen for tests and benchmarks: its pixels come from a function of the position
// (or are set one by one), and it counts the requests made of it.
class FakeScreen : public ScreenSource
{
public:
    FakeScreen(std::int32_t width, std::int32_t height);

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;

    // What the reads ahead and the pointer reads with a guess were asked with, kept in order.
    struct ReadArguments {
        ScreenPoint guess;
        std::int32_t margin, dx, dy, width, height;
        friend bool operator==(const ReadArguments&, const ReadArguments&) = default;
    };
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    void ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::int32_t delayMs) override;
    std::vector<ReadArguments> readsAhead;
    std::vector<std::int32_t> readAheadDelays;
    std::vector<ReadArguments> guessedReads;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color);
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
    // Paints every pixel from a function of its position.
    void Fill(const std::function<std::uint32_t(std::int32_t x, std::int32_t y)>& color);
    // Moves the pointer without counting it as a request (a user moving the mouse).
    void MovePointer(ScreenPoint p) { pointer_ = p; }
    void SetPointerRefused(bool refused) { refused_ = refused; }

    // Showing a window's pixels and naming it, refused unless a test asks for it: the rectangle
    // of each show is kept, and the latest names.
    struct Presented {
        std::uint32_t window;
        std::int32_t x, y, width, height;
    };
    bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride) override;
    bool CanPresent(std::uint32_t /*window*/) override { return presents; }
    // Answered only while draws is set too; the clip rectangles are kept as shown.
    bool PresentFills(std::uint32_t window, const std::vector<ScreenRect>& clip,
        const std::vector<ScreenFill>& fills) override;
    bool PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
        const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows,
        const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills) override;
    void Flush() override { ++flushes; }
    bool presents = false;
    bool draws = false;
    int drawnShows = 0; // of PresentEnlarged and PresentFills
    // What a window shows, as a server would keep it, once a test gives it a size: everything
    // shown is drawn into it, in 0xffRRGGBB pixels row after row.
    void KeepWindowPicture(std::int32_t width, std::int32_t height, std::uint32_t rgb);
    std::uint32_t PicturePixel(std::int32_t x, std::int32_t y) const;
    std::int32_t PictureWidth() const { return pictureWidth_; }
    std::int32_t PictureHeight() const { return pictureHeight_; }
    std::vector<Presented> presented;
    int flushes = 0;

    int pointerReads = 0;
    int pointerSets = 0;
    int blockReads = 0;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> pixels_;
    ScreenPoint pointer_;
    bool refused_ = false;
    void DrawFills(const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills);
    std::uint32_t& PictureAt(std::int32_t x, std::int32_t y);
    std::vector<std::uint32_t> picture_;
    std::int32_t pictureWidth_ = 0;
    std::int32_t pictureHeight_ = 0;
};
