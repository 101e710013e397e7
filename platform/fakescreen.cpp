// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/fakescreen.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

// Keeps a screen in memory as one row-major pixel array and records what callers ask of it. A
// write that alters a colour inside the watched area raises a flag and, when the pipe exists,
// sends a byte that wakes whoever waits on its read end. TakeMotion empties the pipe, while
// TakeChanged reads and clears the flag. After Lose those two and PointerPos throw, but ReadBlock
// still delivers pixels.
FakeScreen::FakeScreen(std::int32_t width, std::int32_t height)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{
}

FakeScreen::~FakeScreen()
{
    for (const int fd : motionPipe_)
        if (fd >= 0)
            ::close(fd);
}

ScreenPoint FakeScreen::PointerPos()
{
    ++pointerReads_;
    // With 5 reads counted, LoseAfter(2) sets the limit to 7: reads 6 and 7 pass and the 8th loses
    // the connection.
    if (loseAfter_ >= 0 && pointerReads_ > loseAfter_)
        Lose();
    if (lost_)
        throw EScreenLost("The connection to the X display is lost");
    if (refused_)
        throw EPointerError("The pointer position cannot be read");
    return pointer_;
}

void FakeScreen::ReportMotion()
{
    // Made once only; non-blocking, so that the draining loop in TakeMotion ends on an empty pipe
    // instead of waiting.
    if (motionPipe_[0] < 0 && ::pipe2(motionPipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        motionPipe_[0] = motionPipe_[1] = -1;
}

bool FakeScreen::TakeMotion()
{
    ++motionTakes_;
    if (lost_)
        throw EScreenLost("The connection to the X display is lost");
    char drained[64];
    bool motion = false;
    // Reads on after the first 'm', since leftover bytes would keep the descriptor ready.
    for (ssize_t n; motionPipe_[0] >= 0 && (n = ::read(motionPipe_[0], drained, sizeof drained)) > 0;)
        motion = motion || std::find(drained, drained + n, 'm') != drained + n;
    return motion;
}

void FakeScreen::Lose()
{
    lost_ = true;
    // as a closed socket does, the descriptor reads as ready for ever
    if (motionPipe_[1] >= 0) {
        ::close(motionPipe_[1]);
        // Lose can run again on later pointer reads; -1 prevents a second close and stops Changed
        // from writing.
        motionPipe_[1] = -1;
    }
}

void FakeScreen::SetPointerPos(ScreenPoint p)
{
    ++pointerSets_;
    pointer_ = { std::clamp(p.x, 0, width_ - 1), std::clamp(p.y, 0, height_ - 1) };
}

void FakeScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    ++blockReads_;
    // Pixel checks the bounds, so parts of the block outside the screen get kOffScreenColor.
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t col = 0; col < width; ++col)
            out[row * width + col] = Pixel(left + col, top + row);
}

ScreenPoint FakeScreen::ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx,
    std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    guessedReads_.push_back({ guess, margin, dx, dy, width, height });
    return ScreenSource::ReadAtPointer(guess, margin, dx, dy, width, height, out);
}

void FakeScreen::ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
    std::int32_t width, std::int32_t height, std::int32_t delayMs)
{
    readsAhead_.push_back({ guess, margin, dx, dy, width, height });
    readAheadDelays_.push_back(delayMs);
}

bool FakeScreen::WatchChanges(const ScreenRect& area)
{
    if (!changeReports_)
        return false;
    watched_ = area;
    // A change pending from an earlier watch must not count for the new area.
    changed_ = false;
    return true;
}

bool FakeScreen::TakeChanged()
{
    if (lost_)
        throw EScreenLost("The connection to the X display is lost");
    const bool changed = changed_;
    // The 'c' byte stays in the pipe until TakeMotion drains it.
    changed_ = false;
    return changed;
}

void FakeScreen::Changed(std::int32_t x, std::int32_t y)
{
    // Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14. A change still
    // pending sends no second byte.
    if (changed_ || x < watched_.x || y < watched_.y || x >= watched_.x + watched_.width
        || y >= watched_.y + watched_.height)
        return;
    changed_ = true;
    if (motionPipe_[1] >= 0) {
        const char change = 'c'; // wakes the descriptor, but is no motion
        [[maybe_unused]] const auto n = ::write(motionPipe_[1], &change, 1);
    }
}

void FakeScreen::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
    if (pixel != color)
        Changed(x, y);
    pixel = color;
}

std::uint32_t FakeScreen::Pixel(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kOffScreenColor;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void FakeScreen::Fill(const std::function<std::uint32_t(std::int32_t, std::int32_t)>& color)
{
    for (std::int32_t y = 0; y < height_; ++y)
        for (std::int32_t x = 0; x < width_; ++x)
            SetPixel(x, y, color(x, y));
}
