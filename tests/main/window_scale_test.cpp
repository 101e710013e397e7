// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The window at twice the scale (this program runs the toolkit at two device pixels to a pixel):
// the design's layout in pixels of the design, the screen's positions in device pixels.
#include "tests/main/formtable.h"
#include "tests/support/window_fixture.h"

#include <QBackingStore>

namespace
{

QImage deviceImage(const QPixmap& p)
{
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(WindowTest, AtTwiceTheScaleEveryControlIsTwiceTheForm)
{
    TfrmMain& w = startShown();
    ASSERT_EQ(w.devicePixelRatio(), 2.0);
    EXPECT_EQ(w.OuterWidth(), 284);
    EXPECT_EQ(w.OuterHeight(), 463);
    for (const FormRow& row : kFormTable) {
        const QWidget* c = find<QWidget>(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parentWidget()->objectName(), row.parent) << row.name;
        const QRect device(c->geometry().topLeft() * 2, c->geometry().size() * 2);
        EXPECT_EQ(device, QRect(2 * row.x, 2 * row.y, 2 * row.width, 2 * row.height)) << row.name;
    }

    const QImage shot = deviceImage(w.grab());
    ASSERT_EQ(shot.size(), QSize(2 * 276, 2 * 435));
    // chip 1's black frame lies on twice its place (12, 57, 29 x 30 in the window), two pixels thick
    const QRgb black = qRgb(0, 0, 0);
    const int left = 24, top = 114, right = 24 + 58 - 1, bottom = 114 + 60 - 1;
    for (const auto& [x, y, framed] :
        std::initializer_list<std::tuple<int, int, bool>> { { left - 1, top + 20, false },
            { left, top + 20, true }, { left + 1, top + 20, true }, { left + 2, top + 20, false },
            { right - 2, top + 20, false }, { right - 1, top + 20, true }, { right, top + 20, true },
            { right + 1, top + 20, false }, { left + 20, top - 1, false }, { left + 20, top, true },
            { left + 20, top + 1, true }, { left + 20, top + 2, false }, { left + 20, bottom - 2, false },
            { left + 20, bottom - 1, true }, { left + 20, bottom, true }, { left + 20, bottom + 1, false } })
        EXPECT_EQ(shot.pixel(x, y) == black, framed) << x << "," << y;
    // the magnifier shows its device-pixel render at twice its place (3, 290 in the window)
    const QImage view = w.pntMagnify->Render();
    ASSERT_EQ(view.size(), QSize(540, 250));
    EXPECT_EQ(shot.copy(6, 580, 540, 250), view.convertToFormat(QImage::Format_RGB32));
}

// Ticks reach the screen straight at twice the scale too: what they show is in device pixels
// (a field's rectangle is twice its place) and the window's image is what the toolkit paints.
TEST_F(WindowTest, AtTwiceTheScaleTicksReachTheScreenInDevicePixels)
{
    output.SetPresents(true);
    TfrmMain& w = startShown();
    // from elsewhere, so that the first step moves the pointer even when the window's own timer
    // showed the start already
    movePointer(499, 399);
    tick();
    QRect field;
    for (int step = 0; step < 3; ++step) {
        output.ClearShown();
        movePointer(500 + 31 * step, 400 + 7 * step);
        tick();
        ASSERT_FALSE(output.Shown().empty()) << "the tick went through the toolkit";
        for (const FakePresenter::Presented& p : output.Shown())
            field |= QRect(p.x, p.y, p.width, p.height);
    }
    QCoreApplication::processEvents();
    const QRect hex = w.txtRGB->geometry().translated(w.txtRGB->parentWidget()->mapTo(&w, QPoint(0, 0)));
    EXPECT_TRUE(field.contains(QRect(hex.topLeft() * 2 + QPoint(4, 4), QSize(8, 8))))
        << "nothing of txtRGB was shown at twice its place";
    const auto* image = static_cast<QImage*>(w.backingStore()->paintDevice());
    ASSERT_EQ(image->size(), QSize(2 * 276, 2 * 435));
    EXPECT_EQ(image->convertToFormat(QImage::Format_RGB32), deviceImage(w.grab()));
    EXPECT_EQ(w.txtRGB->text(), "644000"); // the fixture's screen at 562, 414
}

// X and Y are the screen's positions in device pixels; Width, Height and the panels are the
// design's, so that a file written at one scale opens the same window at the other.
TEST_F(WindowTest, AtTwiceTheScaleTheOptionsFileKeepsItsMeaning)
{
    // as a window at scale 1 left it: an odd position, wider, the Chips panel closed
    const QByteArray written = "[Options]\r\nX=301\r\nY=151\r\nWidth=300\r\nHeight=377\r\n\r\n"
                               "[Panel1]\r\nClosed=0\r\n\r\n[Panel2]\r\nClosed=1\r\n\r\n"
                               "[Panel3]\r\nClosed=0\r\n\r\n[Panel4]\r\nClosed=0\r\n\r\n";
    writeFile("Tintwise.ini", written);
    TfrmMain& w = start();
    EXPECT_EQ(w.pos(), QPoint(150, 75)); // the device pixel 300, 150: the nearest above and left
    EXPECT_EQ(w.OuterWidth(), 300);
    EXPECT_EQ(w.OuterHeight(), 377);
    EXPECT_EQ(w.size() * 2, QSize(2 * 292, 2 * 349));
    EXPECT_EQ(w.grpChips->height(), 11);
    EXPECT_EQ(w.grpMagnify->height(), 162);
    close();
    EXPECT_EQ(readFile("Tintwise.ini"), written); // unmoved, byte for byte

    start().move(160, 80);
    close();
    EXPECT_EQ(readFile("Tintwise.ini"),
        "[Options]\r\nX=320\r\nY=160\r\nWidth=300\r\nHeight=377\r\n\r\n"
        "[Panel1]\r\nClosed=0\r\n\r\n[Panel2]\r\nClosed=1\r\n\r\n"
        "[Panel3]\r\nClosed=0\r\n\r\n[Panel4]\r\nClosed=0\r\n\r\n");

    // off every screen: the default position, 200, 150 on the screen
    writeFile("Tintwise.ini", "[Options]\r\nX=30000\r\nY=-30000\r\n");
    start();
    EXPECT_EQ(window->pos(), QPoint(100, 75));
    close();
    EXPECT_TRUE(readFile("Tintwise.ini").startsWith("[Options]\r\nX=200\r\nY=150\r\n"));
}

} // namespace
