#pragma once

#include "screensource.h"

#include <vector>

struct xcb_connection_t;

// The real screen: the root window of an X display, read over xcb.
// A block read is one GetImage request clipped to the root window; a pointer read is one
// QueryPointer. Nothing is cached between calls but the root's size and pixel format.
class XcbScreen : public ScreenSource {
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
    // Raw motion events of the X input extension: every move of a pointing device, whichever
    // window it is over (a warp by a program is not one; polling still finds those).
    int MotionFd() const override;
    void WatchMotion(bool on) override;
    bool TakeMotion() override;
    // Sets the window's _NET_WM_NAME and WM_NAME (and the two icon names) with one flush.
    bool NameWindow(std::uint32_t window, const std::optional<std::string>& title,
                    const std::optional<std::string>& iconName) override;

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0; // of the mask's lowest bit
        int bits = 0;  // in the mask
    };
    void RefreshRootSize();
    bool ReadInside(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                    std::int32_t outLeft, std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out);
    std::uint32_t Decode(std::uint32_t pixel) const;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    std::int32_t rootWidth_ = 0;
    std::int32_t rootHeight_ = 0;
    int bitsPerPixel_ = 32;
    int scanlinePad_ = 32;
    bool msbFirst_ = false;
    bool plainBgrx_ = true; // 24-bit TrueColor in 32-bit pixels, least significant byte first
    std::uint32_t utf8String_ = 0, netWmName_ = 0, netWmIconName_ = 0; // interned on first use
    bool namesRefused_ = false;
    std::uint8_t inputOpcode_ = 0; // of the X input extension 2, 0 when the server has none
    Channel red_, green_, blue_;
};
