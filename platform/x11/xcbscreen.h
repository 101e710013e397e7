// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <xcb/xcb.h>

// The real screen: the root window of an X display, read over an xcb connection of its own, so
// that no reply wakes the toolkit's event thread. A block read is one GetImage request clipped to
// the root window; a pointer read is one QueryPointer. Nothing is cached between calls but the
// root's size and pixel format.
class XcbScreen : public ScreenSource
{
public:
    // Opens a connection of its own to the display the environment names and uses its default
    // screen. Throws std::runtime_error when there is no display to connect to.
    XcbScreen();
    ~XcbScreen() override;
    XcbScreen(const XcbScreen&) = delete;
    XcbScreen& operator=(const XcbScreen&) = delete;

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;
    // The pointer query and the read of the guessed block go out together and are answered in
    // one round trip; a second read follows only when the pointer is not where the guess put it.
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    // Raw motion events of the X input extension: every move of a pointing device, whichever
    // window it is over (a warp by a program is not one; polling still finds those).
    int MotionFd() const override;
    void WatchMotion(bool on) override;
    bool TakeMotion() override;

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0; // of the mask's lowest bit
        int bits = 0; // in the mask
    };
    void RefreshRootSize();
    unsigned int RequestImage(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    // Waits for the image and decodes its part at (fromX, fromY), width x height, into out.
    bool CopyImage(unsigned int request, std::int32_t imageWidth, std::int32_t imageHeight,
        std::int32_t fromX, std::int32_t fromY, std::int32_t width, std::int32_t height, std::int32_t outLeft,
        std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out);
    std::uint32_t Decode(std::uint32_t pixel) const;
    // Takes the events waiting on the connection (reading the socket first when asked); true
    // when raw motion was among them.
    bool DrainEvents(bool readSocket);

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    std::int32_t rootWidth_ = 0;
    std::int32_t rootHeight_ = 0;
    int bitsPerPixel_ = 32;
    int scanlinePad_ = 32;
    bool msbFirst_ = false;
    bool plainBgrx_ = true; // 24-bit TrueColor in 32-bit pixels, least significant byte first
    bool motionSeen_ = false; // raw motion drained before TakeMotion asked for it
    std::uint8_t inputOpcode_ = 0; // of the X input extension 2, 0 when the server has none
    Channel red_, green_, blue_;
};
