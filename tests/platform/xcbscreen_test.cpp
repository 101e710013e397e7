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

// A read asked for ahead is made when its time has come, not when it was asked for: the pointer
// moved in between is found where it went, with its block. Asked with other arguments, too late,
// or after another read, the block is read afresh and is still the right one.
TEST_F(XcbScreenTest, AReadAheadIsMadeWhenItsTimeHasCome)
{
    XcbScreen screen;
    const int cols = 28, rows = 13, cx = 13, cy = 6;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(cols * rows));
    int screenNumber = 0;
    xcb_connection_t* mover = xcb_connect(nullptr, &screenNumber);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(mover)).data->root;
    const auto moveTo = [&](ScreenPoint p) {
        xcb_warp_pointer(mover, XCB_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(p.x),
            static_cast<std::int16_t>(p.y));
        std::free(xcb_get_input_focus_reply(mover, xcb_get_input_focus(mover), nullptr));
    };

    moveTo({ 200, 150 });
    screen.ReadAhead({ 201, 150 }, 4, -cx, -cy, cols, rows, 60);
    screen.Flush();
    moveTo({ 203, 151 }); // before the read's time
    ASSERT_EQ(
        screen.ReadAtPointer({ 201, 150 }, 4, -cx, -cy, cols, rows, out.data()), (ScreenPoint { 203, 151 }));
    expectBlock(out, 203 - cx, 151 - cy, cols, rows);

    // far off the guess: the pointer from the read ahead, the block read again
    screen.ReadAhead({ 204, 152 }, 4, -cx, -cy, cols, rows, 5);
    screen.Flush();
    moveTo({ 400, 300 });
    ASSERT_EQ(
        screen.ReadAtPointer({ 204, 152 }, 4, -cx, -cy, cols, rows, out.data()), (ScreenPoint { 400, 300 }));
    expectBlock(out, 400 - cx, 300 - cy, cols, rows);

    const struct {
        const char* what;
        ScreenPoint guess;
        int margin;
        int waitMs;
        bool readBetween;
    } cases[] = { { "another guess", { 10, 10 }, 4, 0, false },
        { "another margin", { 401, 300 }, 8, 0, false }, { "too late", { 401, 300 }, 4, 40, false },
        { "another read between", { 401, 300 }, 4, 0, true } };
    ScreenPoint at { 400, 300 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen.ReadAhead({ 401, 300 }, 4, -cx, -cy, cols, rows, 5);
        screen.Flush();
        at = { at.x + 1, at.y };
        moveTo(at);
        if (c.waitMs > 0)
            usleep(static_cast<useconds_t>(c.waitMs) * 1000);
        if (c.readBetween) {
            std::vector<std::uint32_t> other(16);
            screen.ReadBlock(0, 0, 4, 4, other.data());
            expectBlock(other, 0, 0, 4, 4);
        }
        ASSERT_EQ(screen.ReadAtPointer(c.guess, c.margin, -cx, -cy, cols, rows, out.data()), at);
        expectBlock(out, at.x - cx, at.y - cy, cols, rows);
    }
    xcb_disconnect(mover);
}

// A watched block reports every drawing that reaches it, on the root or in a window over it, each
// time; drawing elsewhere reports nothing for it, and neither does anything once the watch ends.
// TINTWISE_PLAIN_READ=1 has the screen refuse to watch.
TEST_F(XcbScreenTest, DrawingThatReachesAWatchedBlockIsReported)
{
    XcbScreen screen;
    const ScreenRect block { 100, 100, 28, 13 };
    ASSERT_TRUE(screen.WatchChanges(block));
    screen.PointerPos(); // the watch has begun
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(drawing_)).data;
    const xcb_gcontext_t gc = xcb_generate_id(drawing_);
    xcb_create_gc(drawing_, gc, root->root, 0, nullptr);
    // draws a square of 4 x 4 of the pattern's grid in its own colour again (or black), then lets
    // the screen's connection read what the server sent it
    const auto draw = [&](xcb_drawable_t on, int x, int y, bool pattern) {
        const std::uint32_t ref = pattern ? patternColor(x, y) : 0;
        const std::uint32_t pixel = ((ref & 0xFFu) << 16) | (ref & 0xFF00u) | ((ref >> 16) & 0xFFu);
        xcb_change_gc(drawing_, gc, XCB_GC_FOREGROUND, &pixel);
        const xcb_rectangle_t r { static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 4, 4 };
        xcb_poly_fill_rectangle(drawing_, on, gc, 1, &r);
        std::free(xcb_get_input_focus_reply(drawing_, xcb_get_input_focus(drawing_), nullptr));
        screen.PointerPos();
    };
    const struct {
        const char* what;
        int x, y;
        bool reported;
    } cases[] = { { "inside", 104, 104, true }, { "inside again", 104, 104, true },
        { "at the far corner", 124, 108, true }, { "beside it", 132, 104, false },
        { "beside it again", 132, 104, false }, { "far off", 400, 300, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        draw(root->root, c.x, c.y, true);
        EXPECT_EQ(screen.TakeChanged(), c.reported);
        EXPECT_FALSE(screen.TakeChanged()); // taken
        screen.PointerPos(); // the server has taken the block's damage back before the next drawing
    }
    // a window of another program over the block: its drawing reaches the screen there too
    const xcb_window_t over = xcb_generate_id(drawing_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(drawing_, XCB_COPY_FROM_PARENT, over, root->root, 96, 96, 16, 16, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(drawing_, over);
    draw(over, 0, 0, false); // mapped, and drawn at 96, 96 on the screen
    (void)screen.TakeChanged();
    screen.PointerPos();
    draw(over, 8, 8, false); // 104, 104 on the screen
    EXPECT_TRUE(screen.TakeChanged());
    xcb_destroy_window(drawing_, over);
    for (const int x : { 96, 100, 104, 108 })
        for (const int y : { 96, 100, 104, 108 })
            draw(root->root, x, y, true); // the pattern is whole again for the other tests
    (void)screen.TakeChanged();
    screen.PointerPos();

    ASSERT_TRUE(screen.WatchChanges({}));
    draw(root->root, 104, 104, true);
    EXPECT_FALSE(screen.TakeChanged());
    xcb_free_gc(drawing_, gc);

    setenv("TINTWISE_PLAIN_READ", "1", 1);
    XcbScreen plain;
    EXPECT_FALSE(plain.WatchChanges(block));
    unsetenv("TINTWISE_PLAIN_READ");
}

// Pixels shown on a window of this program land where they were put, from rows with padding
// between them, on every refresh (the shared segment is used again once the server has read it).
TEST_F(XcbScreenTest, PresentedPixelsReachTheWindow)
{
    xcb_connection_t* c = drawing_;
    const xcb_window_t window = mappedWindow(c, 64, 48, 0);
    XcbScreen screen;
    XcbPresenter presenter(screen);
    const int width = 40, height = 20, stride = 50 * 4, left = 5, top = 7;
    for (std::uint32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride / 4 * height), 0xFFFF00FFu);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y * stride / 4 + x)] = 0xFF000000u
                    | static_cast<std::uint32_t>(x * 6) << 16 | static_cast<std::uint32_t>(y * 12) << 8
                    | round * 80;
        ASSERT_TRUE(presenter.PresentImage(
            window, left, top, width, height, reinterpret_cast<const std::uint8_t*>(pixels.data()), stride));
        screen.Flush();
        screen.PointerPos(); // a reply on the screen's connection: the server has done the put

        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, left, top, width, height, ~0u), nullptr);
        ASSERT_NE(image, nullptr);
        const auto* got = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(got[y * width + x] & 0xFFFFFFu,
                    pixels[static_cast<std::size_t>(y * stride / 4 + x)] & 0xFFFFFFu)
                    << "at " << x << "," << y;
        std::free(image);
    }
    EXPECT_FALSE(presenter.PresentImage(0, 0, 0, 1, 1, nullptr, 4));
    xcb_destroy_window(c, window);
    xcb_flush(c);
}

// A block shown enlarged lands square by square, with the fills laid over it in their order and
// nothing outside the clip, at every magnification the program offers; the boxes filled on
// their own land the same way. A scale whose squares no fixed-point transform samples exactly
// over the view is refused, with nothing sent.
TEST_F(XcbScreenTest, TheServerEnlargesABlockSquareBySquare)
{
    xcb_connection_t* c = drawing_;
    constexpr int width = 290, height = 140;
    const xcb_window_t window = mappedWindow(c, width, height, 0);
    XcbScreen screen;
    XcbPresenter presenter(screen);
    constexpr std::uint32_t background = 0xFF102030u;
    const std::vector<std::uint32_t> flat(static_cast<std::size_t>(width * height), background);
    const ScreenRect view { 7, 9, 270, 125 };
    // a sibling covers the view's lower right part
    const std::vector<ScreenRect> clip { { view.x, view.y, view.width, 40 },
        { view.x, view.y + 40, 100, view.height - 40 } };
    const auto inside = [](const ScreenRect& r, int x, int y) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
    };
    const auto readBack = [&] {
        screen.Flush();
        screen.PointerPos(); // a reply: the server has done everything before it
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
        std::vector<std::uint32_t> got(static_cast<std::size_t>(width * height));
        if (image) {
            std::memcpy(got.data(), xcb_get_image_data(image), got.size() * 4);
            std::free(image);
        }
        return got;
    };
    std::uint32_t seed = 1;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return 0xFF000000u | (seed >> 8);
    };
    for (const int scale : { 1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 20, 35, 50 }) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        ASSERT_TRUE(presenter.PresentImage(
            window, 0, 0, width, height, reinterpret_cast<const std::uint8_t*>(flat.data()), width * 4));
        const int columns = view.width / scale + 1, rows = view.height / scale + 1;
        std::vector<std::uint32_t> block(static_cast<std::size_t>(columns * rows));
        for (std::uint32_t& p : block)
            p = random();
        // lines on square edges, and one across them that must come out on top
        const std::vector<ScreenFill> fills { { { view.x + scale, view.y, 1, view.height }, 0xFF0000FFu },
            { { view.x, view.y + 2 * scale - 1, view.width, 1 }, 0xFF0000FFu },
            { { view.x + 3, view.y + 3, 20, 50 }, 0xFFFFFF00u } };
        ASSERT_TRUE(presenter.PresentEnlarged(
            window, view.x, view.y, scale, block.data(), columns, rows, clip, fills));
        const std::vector<std::uint32_t> got = readBack();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t want = background;
                if (inside(clip[0], x, y) || inside(clip[1], x, y)) {
                    want = block[static_cast<std::size_t>(
                        (y - view.y) / scale * columns + (x - view.x) / scale)];
                    for (const ScreenFill& f : fills)
                        if (inside(f.rect, x, y))
                            want = f.rgb;
                }
                ASSERT_EQ(got[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu, want & 0xFFFFFFu)
                    << "at " << x << "," << y;
            }
        }
    }

    ASSERT_TRUE(presenter.PresentImage(
        window, 0, 0, width, height, reinterpret_cast<const std::uint8_t*>(flat.data()), width * 4));
    const std::vector<ScreenFill> box { { { 10, 10, 30, 12 }, 0xFF808080u },
        { { 10, 10, 29, 1 }, 0xFF000000u } };
    ASSERT_TRUE(presenter.PresentFills(window, { { 10, 10, 20, 20 } }, box));
    const std::vector<std::uint32_t> got = readBack();
    EXPECT_EQ(got[10 * width + 12] & 0xFFFFFFu, 0u);
    EXPECT_EQ(got[15 * width + 29] & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(got[15 * width + 30] & 0xFFFFFFu, 0x102030u) << "a fill went past the clip";

    // at 300 the squares of a 600-pixel run cannot all be sampled right
    const std::vector<std::uint32_t> two { 0xFFFF0000u, 0xFF00FF00u };
    EXPECT_FALSE(presenter.PresentEnlarged(window, 0, 0, 300, two.data(), 2, 1, { { 0, 0, 270, 125 } }, {}));
    EXPECT_FALSE(presenter.PresentEnlarged(0, 0, 0, 2, two.data(), 2, 1, { { 0, 0, 4, 2 } }, {}));
    xcb_destroy_window(c, window);
    xcb_flush(c);
}

} // namespace
