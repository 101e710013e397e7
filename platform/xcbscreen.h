#pragma once

#include "screensource.h"

#include <vector>

struct xcb_connection_t;

// The real screen: the root window of an X display, read over xcb.
// A block read is one GetImage request clipped to the root window; a pointer read is one
// QueryPointer. Nothing is cached between calls but the root's size and pixel format.
class XcbScreen : public ScreenSource {
public:
    // Uses a connection that someone else owns (the toolkit's); the screen is the display's default.
    explicit XcbScreen(xcb_connection_t* connection);

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                   std::uint32_t* out) override;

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
    Channel red_, green_, blue_;
};
