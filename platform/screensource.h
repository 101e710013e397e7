// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A rectangle of the screen or of a window.
struct ScreenRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The part both cover, an empty {} when none; the edges are summed in 64 bits, so that a
    // rectangle reaching past the last coordinate is cut, not wrapped.
    ScreenRect Intersected(const ScreenRect& other) const
    {
        if (Empty() || other.Empty())
            return {};
        const std::int64_t x0 = std::max(x, other.x);
        const std::int64_t y0 = std::max(y, other.y);
        const std::int64_t x1 = std::min(std::int64_t { x } + width, std::int64_t { other.x } + other.width);
        const std::int64_t y1
            = std::min(std::int64_t { y } + height, std::int64_t { other.y } + other.height);
        if (x1 <= x0 || y1 <= y0)
            return {};
        return { static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
            static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0) };
    }
};

// Raised when the system refuses to tell where the pointer is.
class EPointerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when the connection to the screen is gone for good (the X server closed it or went
// away): nothing on it will ever answer again.
class EScreenLost : public EPointerError
{
public:
    using EPointerError::EPointerError;
};

// TINTWISE_PLAIN_READ=1 has a still pointer's view read the screen to find changes, instead of
// the screen reporting them, so that the two can be told apart.
inline bool PlainRead()
{
    const char* plain = std::getenv("TINTWISE_PLAIN_READ");
    return plain && *plain && std::string(plain) != "0";
}

// The colour of a pixel that is not on the screen: all 32 bits set, painted black.
inline constexpr std::uint32_t kOffScreenColor = 0xFFFFFFFFu;

// The screen and the pointer, as the magnifier and the keyboard nudge need them: reading only.
// How the window's own pixels reach the screen is present/pixelpresenter.h.
// Colours are colour references laid out 0x00BBGGRR (red in the low byte).
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // Throws EPointerError when the position cannot be read, EScreenLost when it never will be.
    virtual ScreenPoint PointerPos() = 0;
    // Moves the pointer; a position off the screen is pulled back to its nearest edge.
    virtual void SetPointerPos(ScreenPoint p) = 0;
    // One read of the rectangle at (left, top), width x height, into out[row * width + column];
    // every pixel outside the screen is given as kOffScreenColor.
    virtual void ReadBlock(
        std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
        = 0;

    // The pointer's position and, read into out as ReadBlock does, the width x height block whose
    // top-left corner is (dx, dy) from it. A screen may read a block around `guess` (widened by
    // margin on every side) along with the pointer and cut the block out of it when the pointer
    // turns out to be inside: one round trip instead of two while the pointer moves steadily.
    // Throws EPointerError as PointerPos does.
    virtual ScreenPoint ReadAtPointer(ScreenPoint /*guess*/, std::int32_t /*margin*/, std::int32_t dx,
        std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out)
    {
        const ScreenPoint p = PointerPos();
        ReadBlock(p.x + dx, p.y + dy, width, height, out);
        return p;
    }

    // A loop that reads on every tick may ask for its next read ahead: the screen makes it about
    // delayMs from now, so that when ReadAtPointer comes with the same arguments, a little after
    // that, its answer is already there and the loop need not wait for it. A screen that cannot
    // does nothing; a read ahead that is not asked for in time is dropped.
    virtual void ReadAhead(ScreenPoint /*guess*/, std::int32_t /*margin*/, std::int32_t /*dx*/,
        std::int32_t /*dy*/, std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*delayMs*/)
    {
    }

    // Pointer motion reported by the system instead of found by polling, for a loop that rests
    // while nothing moves: a descriptor that becomes readable when a report may be waiting (-1
    // when the screen cannot report motion), switching the reports on or off, and taking the
    // reports that arrived (true when there was motion; EScreenLost when the descriptor woke
    // because the connection is gone).
    virtual int MotionFd() const { return -1; }
    virtual void WatchMotion(bool /*on*/) { }
    virtual bool TakeMotion() { return false; }

    // Changes of the screen's pixels reported by the system instead of found by reading, for a
    // view that reads only while the pointer moves: WatchChanges asks for a report whenever pixels
    // inside `area` change (an empty area: no more reports) and answers whether reports will come
    // (false: the caller must read to find changes). A report makes MotionFd's descriptor
    // readable; TakeChanged answers whether one came since the watch of this area began or since
    // it last answered true. A read made after WatchChanges, or after TakeChanged answered true,
    // sees every change the reports miss.
    virtual bool WatchChanges(const ScreenRect& /*area*/) { return false; }
    virtual bool TakeChanged() { return false; }
    // Whether a report came that TakeChanged has not answered yet, without taking it: a report
    // that other work read off the connection leaves the descriptor quiet.
    virtual bool ChangePending() const { return false; }

    // Sends what was asked ahead; the loop calls it at the end of every tick.
    virtual void Flush() { }
};
