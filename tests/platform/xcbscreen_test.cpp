// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The real screen layer against a private X server (run by xcbscreen_test.sh, never on the
// user's display): what a block read returns equals what was drawn, and the parts beyond the
// screen are the invalid colour.
#include "platform/x11/xcbpresenter.h"
#include "platform/x11/xcbscreen.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Every 4 x 4 square of the root has its own colour, so a block shows exactly where it was read.
std::uint32_t patternColor(int x, int y)
{
    const std::uint32_t cx = static_cast<std::uint32_t>(x / 4);
    const std::uint32_t cy = static_cast<std::uint32_t>(y / 4);
    return ((cx * 37u) & 0xFFu) | (((cy * 53u) & 0xFFu) << 8) | ((((cx + cy) * 29u) & 0xFFu) << 16);
}

class XcbScreenTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // draw the pattern on the root window with a connection of the test's own
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
        ASSERT_FALSE(xcb_connection_has_error(c)) << "no X display";
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        ASSERT_EQ(screen->width_in_pixels, kWidth);
        ASSERT_EQ(screen->height_in_pixels, kHeight);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, screen->root, 0, nullptr);
        for (int y = 0; y < kHeight; y += 4) {
            for (int x = 0; x < kWidth; x += 4) {
                const std::uint32_t ref = patternColor(x, y);
                // the server's pixel for 0x00BBGGRR on 24-bit TrueColor is 0x00RRGGBB
                const std::uint32_t pixel = ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu);
                xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &pixel);
                const xcb_rectangle_t r { static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 4, 4 };
                xcb_poly_fill_rectangle(c, screen->root, gc, 1, &r);
            }
        }
        xcb_free_gc(c, gc);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // wait until drawn
        // the connection stays open: a server without clients would reset and forget the drawing
        drawing_ = c;
    }
    static void TearDownTestSuite() { xcb_disconnect(drawing_); }

    static void expectBlock(const std::vector<std::uint32_t>& got, int left, int top, int width, int height)
    {
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                const int x = left + col;
                const int y = top + row;
                const std::uint32_t want
                    = (x < 0 || y < 0 || x >= kWidth || y >= kHeight) ? kOffScreenColor : patternColor(x, y);
                ASSERT_EQ(got[static_cast<std::size_t>(row * width + col)], want) << "at " << x << "," << y;
            }
        }
    }

    static xcb_connection_t* drawing_;
};

xcb_connection_t* XcbScreenTest::drawing_ = nullptr;

TEST_F(XcbScreenTest, BlockReadsShowTheScreenAndNothingBeyondIt)
{
    XcbScreen screen;
    const struct {
        int left, top, width, height;
    } blocks[] = {
        { 100, 80, 28, 13 },
        { -13, -6, 28, 13 },
        { 620, 470, 28, 13 },
        { -100, 200, 50, 5 },
        { 0, 0, 640, 480 },
        { 639, 0, 1, 1 },
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message() << b.left << "," << b.top);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(b.width * b.height));
        screen.ReadBlock(b.left, b.top, b.width, b.height, out.data());
        expectBlock(out, b.left, b.top, b.width, b.height);
    }
}

// The magnifier's grid around a pointer that moves by small steps and by jumps, into the corners.
TEST_F(XcbScreenTest, TheGridFollowsThePointer)
{
    XcbScreen screen;
    const int cols = 28, rows = 13, cx = 13, cy = 6;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(cols * rows));
    const ScreenPoint path[] = { { 300, 200 }, { 301, 200 }, { 305, 203 }, { 337, 203 }, { 400, 300 },
        { 2, 2 }, { 0, 0 }, { 639, 479 }, { 600, 479 }, { 600, 478 } };
    for (const ScreenPoint& p : path) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        screen.SetPointerPos(p);
        ASSERT_EQ(screen.PointerPos(), p);
        screen.ReadBlock(p.x - cx, p.y - cy, cols, rows, out.data());
        expectBlock(out, p.x - cx, p.y - cy, cols, rows);
    }
}

TEST_F(XcbScreenTest, SettingThePointerKeepsItOnTheScreen)
{
    XcbScreen screen;
    screen.SetPointerPos({ -5, 700 });
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 0, kHeight - 1 }));
    screen.SetPointerPos({ kWidth + 10, -1 });
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { kWidth - 1, 0 }));
}

namespace
{

// A mapped window of the test's connection, not managed by any window manager.
xcb_window_t mappedWindow(xcb_connection_t* c, int width, int height, std::uint32_t eventMask)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = { 1, eventMask }; // override-redirect, event mask
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root->root, 20, 30, static_cast<std::uint16_t>(width),
        static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual,
        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, window);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return window;
}

} // namespace

// The pointer and its block read together, whether the guess was right, a little off, or far off
// (a jump), and at the edges of the screen: always the block around where the pointer is.
TEST_F(XcbScreenTest, TheGuessedReadGivesTheBlockAroundThePointer)
{
    XcbScreen screen;
    const int cols = 28, rows = 13, cx = 13, cy = 6;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(cols * rows));
    const ScreenPoint path[] = { { 300, 200 }, { 301, 200 }, { 302, 200 }, { 305, 203 }, { 337, 203 },
        { 400, 300 }, { 2, 2 }, { 0, 0 }, { 1, 0 }, { 639, 479 }, { 600, 479 }, { 620, 470 } };
    ScreenPoint last { 300, 200 };
    ScreenPoint step { 0, 0 };
    for (const ScreenPoint& p : path) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        screen.SetPointerPos(p);
        const ScreenPoint guess { last.x + step.x, last.y + step.y };
        ASSERT_EQ(screen.ReadAtPointer(guess, 4, -cx, -cy, cols, rows, out.data()), p);
        expectBlock(out, p.x - cx, p.y - cy, cols, rows);
        step = { p.x - last.x, p.y - last.y };
        last = p;
    }
}

// Pixels shown on a window of this program land where they were put, from rows with padding
// between them, on every refresh, in bands when one request would be too long.
TEST_F(XcbScreenTest, PresentedPixelsReachTheWindow)
{
    xcb_connection_t* c = drawing_;
    const xcb_window_t window = mappedWindow(c, 400, 300, 0);
    XcbPresenter presenter;
    const struct {
        int left, top, width, height, stride;
    } shows[] = { { 5, 7, 40, 20, 50 * 4 }, { 0, 0, 400, 300, 400 * 4 }, { 360, 290, 40, 10, 40 * 4 } };
    std::uint32_t round = 0;
    for (const auto& show : shows) {
        SCOPED_TRACE(
            testing::Message() << show.left << "," << show.top << " " << show.width << "x" << show.height);
        ++round;
        std::vector<std::uint32_t> pixels(
            static_cast<std::size_t>(show.stride / 4 * show.height), 0xFFFF00FFu);
        const auto at = [&](int x, int y) -> std::uint32_t& {
            return pixels[static_cast<std::size_t>(y * show.stride / 4 + x)];
        };
        for (int y = 0; y < show.height; ++y)
            for (int x = 0; x < show.width; ++x)
                at(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 6 & 0xFF) << 16
                    | static_cast<std::uint32_t>(y * 12 & 0xFF) << 8 | round * 80;
        ASSERT_TRUE(presenter.PresentImage(window, show.left, show.top, show.width, show.height,
            reinterpret_cast<const std::uint8_t*>(pixels.data()), static_cast<std::size_t>(show.stride)));
        presenter.Flush();

        // the presenter's connection is not this one: look until the server has done the put
        std::vector<std::uint32_t> got(static_cast<std::size_t>(show.width * show.height));
        for (int attempt = 0; attempt < 100; ++attempt) {
            xcb_get_image_reply_t* image = xcb_get_image_reply(c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(show.left),
                    static_cast<std::int16_t>(show.top), static_cast<std::uint16_t>(show.width),
                    static_cast<std::uint16_t>(show.height), ~0u),
                nullptr);
            ASSERT_NE(image, nullptr);
            std::memcpy(got.data(), xcb_get_image_data(image), got.size() * 4);
            std::free(image);
            if ((got.back() & 0xFFFFFFu) == (at(show.width - 1, show.height - 1) & 0xFFFFFFu))
                break;
            usleep(20000);
        }
        for (int y = 0; y < show.height; ++y)
            for (int x = 0; x < show.width; ++x)
                ASSERT_EQ(got[static_cast<std::size_t>(y * show.width + x)] & 0xFFFFFFu, at(x, y) & 0xFFFFFFu)
                    << "at " << x << "," << y;
    }
    EXPECT_FALSE(presenter.PresentImage(0, 0, 0, 1, 1, nullptr, 4));
    xcb_destroy_window(c, window);
    xcb_flush(c);
}

} // namespace
