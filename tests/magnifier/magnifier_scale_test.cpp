// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The view at twice the scale (this program runs the toolkit at two device pixels to a pixel):
// the same cells, lattice and frame as at the design's scale, each pixel of the design a square
// of 2 x 2 device pixels.
#include "magnifier/magnifier.h"
#include "platform/fakescreen.h"

#include <QBackingStore>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

std::uint32_t pixelColor(std::int32_t x, std::int32_t y)
{
    return static_cast<std::uint32_t>(x & 0xFFF) | (static_cast<std::uint32_t>(y & 0xFFF) << 12);
}

constexpr std::uint32_t kGridColor = 0x00FF00u;
constexpr std::uint32_t kHiLiteColor = 0x0000FFu;

// What the view shows at (x, y) in the design's pixels: the cell, the lattice over every second
// cell with the centre cell's parity, and the pointer's frame just outside its cell over both.
std::uint32_t designPixel(const TMagnifier& v, int x, int y)
{
    const int m = v.Magnification();
    const int cx = v.MaxCol() / 2;
    const int cy = v.MaxRow() / 2;
    const auto onOutline = [x, y](int left, int top, int right, int bottom) {
        return x >= left && x < right && y >= top && y < bottom
            && (x == left || x == right - 1 || y == top || y == bottom - 1);
    };
    if (v.HiLite() && onOutline(cx * m - 1, cy * m - 1, (cx + 1) * m + 1, (cy + 1) * m + 1))
        return v.HiLiteColor();
    const int c = x / m;
    const int r = y / m;
    if (v.Grid() && c % 2 == cx % 2 && r % 2 == cy % 2 && onOutline(c * m, r * m, (c + 1) * m, (r + 1) * m))
        return v.GridColor();
    return v.Sample(c, r);
}

// The first device pixel of `image` (an image of the view) that is not its design pixel's colour.
std::string firstWrongPixel(const TMagnifier& v, const QImage& image)
{
    if (image.size() != v.size() * 2)
        return "size " + std::to_string(image.width()) + " x " + std::to_string(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (RgbToColorRef(image.pixel(x, y)) != designPixel(v, x / 2, y / 2))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

TEST(MagnifierAtTwiceTheScale, EachPixelOfTheDesignIsTwoByTwoDevicePixels)
{
    FakeScreen screen(1000, 800);
    screen.Fill(pixelColor);
    screen.MovePointer({ 500, 400 });
    QWidget window;
    window.resize(300, 160);
    auto* view = new TMagnifier(screen, &window);
    view->setGeometry(7, 5, 270, 125);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(view->devicePixelRatio(), 2.0);
    // what the window shows: its image in the toolkit's backing store, at device pixels
    const auto onScreen = [&] {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->convertToFormat(QImage::Format_RGB32);
    };
    // at 2, 7 and 10 the centre cell's column is odd, odd and odd, its row even, even and even
    for (const auto& [m, maxCol, maxRow] : { std::tuple { 2, 135, 62 }, { 7, 38, 17 }, { 10, 27, 12 } }) {
        SCOPED_TRACE(m);
        view->SetMagnification(m);
        view->SetGrid(true);
        view->SetGridColor(kGridColor);
        view->SetHiLite(true);
        view->SetHiLiteColor(kHiLiteColor);
        // the same block of the screen as at the design's scale
        ASSERT_EQ(view->MaxCol(), maxCol);
        ASSERT_EQ(view->MaxRow(), maxRow);
        EXPECT_EQ(view->Sample(maxCol / 2, maxRow / 2), pixelColor(500, 400));
        EXPECT_EQ(view->CurColor(), pixelColor(500, 400));

        EXPECT_EQ(firstWrongPixel(*view, view->Render().convertToFormat(QImage::Format_RGB32)), "");
        for (const QRect& repaint : { QRect(0, 0, 270, 125), QRect(30, 20, 101, 41) }) {
            screen.MovePointer({ 510 + repaint.x(), 405 });
            view->pickColor(false);
            view->repaint(repaint);
            const QRect device(
                2 * (7 + repaint.x()), 2 * (5 + repaint.y()), 2 * repaint.width(), 2 * repaint.height());
            const QImage expected = view->Render().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(onScreen().copy(device), expected.copy(device.translated(-14, -10))) << repaint.x();
        }
        EXPECT_EQ(firstWrongPixel(*view, onScreen().copy(14, 10, 540, 250)), "");
        screen.MovePointer({ 500, 400 });
        view->pickColor(false);
    }
}

} // namespace
