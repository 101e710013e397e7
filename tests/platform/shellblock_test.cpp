// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/gnomeshell/shellblock.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <vector>

namespace
{

std::uint32_t ref(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8
        | static_cast<std::uint32_t>(b) << 16;
}

// The colour the shell shows at (x, y) of the screen in these tests.
std::uint32_t screenAt(int x, int y)
{
    return ref(x & 255, y & 255, 0x5A);
}

// A PNG as the shell writes one (RGBA) of `area`, painted at `scale` device pixels per unit.
std::vector<std::uint8_t> shellPng(const ScreenRect& area, int scale = 1)
{
    const int w = area.width * scale, h = area.height * scale;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = screenAt(area.x + x / scale, area.y + y / scale);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w)
                                        + static_cast<std::size_t>(x))
                * 4];
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
            p[3] = 0xFF;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr));
    png.resize(size);
    return png;
}

struct Case {
    const char* what;
    ScreenRect area; // what the shell painted, clipped to its stage
    int scale;
    std::vector<ScreenRect> monitors;
    ScreenRect asked;
};

} // namespace

// The block asked for, from the shell's picture: every pixel on a monitor and inside the painted
// area is the screen's; between and beyond the monitors, and outside the area (the stage's edge),
// it is off the screen.
TEST(ShellBlock, EachPixelFromTheScreenOrOff)
{
    const std::vector<Case> cases = {
        { "inside one monitor", { 100, 40, 28, 13 }, 1, { { 0, 0, 1920, 1080 } }, { 100, 40, 28, 13 } },
        { "a corner of the stage", { 0, 0, 6, 5 }, 1, { { 0, 0, 640, 480 } }, { -3, -4, 9, 9 } },
        { "two monitors and the gap below the smaller", { 630, 470, 20, 20 }, 1,
            { { 0, 0, 640, 480 }, { 640, 0, 800, 600 } }, { 630, 470, 20, 20 } },
        { "a monitor at scale 2", { 300, 200, 10, 7 }, 2, { { 0, 0, 1280, 720 } }, { 300, 200, 10, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> png = shellPng(c.area, c.scale);
        ShellBlock block;
        ASSERT_TRUE(block.Decode(png.data(), png.size(), c.area));
        std::vector<std::uint32_t> out(static_cast<std::size_t>(c.asked.width * c.asked.height), 0);
        block.CopyTo(c.monitors, c.asked.x, c.asked.y, c.asked.width, c.asked.height, out.data());
        for (int j = 0; j < c.asked.height; ++j) {
            for (int i = 0; i < c.asked.width; ++i) {
                const int x = c.asked.x + i, y = c.asked.y + j;
                bool shown = x >= c.area.x && x < c.area.x + c.area.width && y >= c.area.y
                    && y < c.area.y + c.area.height;
                bool onMonitor = false;
                for (const ScreenRect& m : c.monitors)
                    onMonitor
                        = onMonitor || (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height);
                const std::uint32_t want = shown && onMonitor ? screenAt(x, y) : kOffScreenColor;
                ASSERT_EQ(out[static_cast<std::size_t>(j * c.asked.width + i)], want)
                    << "at " << x << "," << y;
            }
        }
    }
}

// A reply that is not a picture shows nothing of the screen, and the next good one shows again.
TEST(ShellBlock, ABrokenPictureIsOffTheScreen)
{
    const ScreenRect area { 10, 10, 4, 4 };
    std::vector<std::uint8_t> png = shellPng(area);
    ShellBlock block;
    std::vector<std::uint32_t> out(16, 0);
    for (std::vector<std::uint8_t> bad :
        { std::vector<std::uint8_t> {}, std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
            std::vector<std::uint8_t>(100, 0x42) }) {
        EXPECT_FALSE(block.Decode(bad.data(), bad.size(), area));
        block.CopyTo({ { 0, 0, 100, 100 } }, 10, 10, 4, 4, out.data());
        EXPECT_EQ(out, std::vector<std::uint32_t>(16, kOffScreenColor));
    }
    ASSERT_TRUE(block.Decode(png.data(), png.size(), area));
    block.CopyTo({ { 0, 0, 100, 100 } }, 10, 10, 4, 4, out.data());
    EXPECT_EQ(out[5], screenAt(11, 11));
}
