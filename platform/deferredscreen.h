// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/nullscreen.h"
#include "platform/screensource.h"

#include <memory>

// A screen that comes later: the window is made and shown on this one, which reads nothing (as
// NullScreen), and the real screen is handed over once the desktop has granted it (after its
// dialog, say). The motion descriptor stays the same across the hand-over, so that whoever
// watches it need not know.
class DeferredScreen : public ScreenSource
{
public:
    DeferredScreen();
    ~DeferredScreen() override;
    DeferredScreen(const DeferredScreen&) = delete;
    DeferredScreen& operator=(const DeferredScreen&) = delete;

    // From now on every call goes to screen, which this one owns.
    void Become(std::unique_ptr<ScreenSource> screen);

    ScreenPoint PointerPos() override { return Now().PointerPos(); }
    void SetPointerPos(ScreenPoint p) override { Now().SetPointerPos(p); }
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override
    {
        Now().ReadBlock(left, top, width, height, out);
    }
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override
    {
        return Now().ReadAtPointer(guess, margin, dx, dy, width, height, out);
    }
    void ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::int32_t delayMs) override
    {
        Now().ReadAhead(guess, margin, dx, dy, width, height, delayMs);
    }
    // an epoll descriptor, readable when the real screen's motion descriptor is
    int MotionFd() const override { return epollFd_; }
    void WatchMotion(bool on) override;
    bool TakeMotion() override { return real_ && real_->TakeMotion(); }
    void Flush() override { Now().Flush(); }

private:
    ScreenSource& Now() { return real_ ? *real_ : static_cast<ScreenSource&>(waiting_); }

    NullScreen waiting_;
    std::unique_ptr<ScreenSource> real_;
    int epollFd_ = -1;
    bool watching_ = false;
};
