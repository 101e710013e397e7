// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "magnifier/magnifier.h"
#include "platform/fakescreen.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// Every screen pixel has its own colour, so a cell tells which pixel it shows.
std::uint32_t pixelColor(std::int32_t x, std::int32_t y)
{
    return static_cast<std::uint32_t>(x & 0xFFF) | (static_cast<std::uint32_t>(y & 0xFFF) << 12);
}

constexpr std::uint32_t kGridColor = 0x00FF00u;
constexpr std::uint32_t kHiLiteColor = 0x0000FFu;

class MagnifierTest : public testing::Test
{
protected:
    MagnifierTest()
        : screen(1000, 800)
        , view(screen, nullptr)
    {
        screen.Fill(pixelColor);
        screen.MovePointer({ 500, 400 });
        view.resize(270, 125);
    }

    void configure(int m, bool hiLite, bool grid)
    {
        view.SetMagnification(m);
        view.SetHiLite(hiLite);
        view.SetHiLiteColor(kHiLiteColor);
        view.SetGrid(grid);
        view.SetGridColor(kGridColor);
    }

    std::uint32_t painted(int x, int y) { return RgbToColorRef(view.Render().pixel(x, y)); }

    FakeScreen screen;
    TMagnifier view;
};

TEST_F(MagnifierTest, GridGeometryAtTheDesignSize)
{
    const struct {
        int m, maxCol, maxRow, cx, cy, left, top;
    } cases[] = {
        { 2, 135, 62, 67, 31, 134, 62 }, { 10, 27, 12, 13, 6, 130, 60 }, { 35, 7, 3, 3, 1, 105, 35 },
        { 50, 5, 2, 2, 1, 100, 50 },
        { 300, 0, 0, 0, 0, 0, 0 }, // narrower than one cell: the single cell is the pointer's pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        configure(c.m, false, false);
        EXPECT_EQ(view.MaxCol(), c.maxCol);
        EXPECT_EQ(view.MaxRow(), c.maxRow);
        EXPECT_GT((view.MaxCol() + 1) * c.m, 270 - 1);
        EXPECT_EQ(view.CurColor(), pixelColor(500, 400));
        EXPECT_EQ(view.Sample(c.cx, c.cy), pixelColor(500, 400));
        // cell (i, j) shows the pixel i - cx columns and j - cy rows away from the pointer
        EXPECT_EQ(view.Sample(0, 0), pixelColor(500 - c.cx, 400 - c.cy));
        EXPECT_EQ(view.Sample(c.maxCol, c.maxRow), pixelColor(500 + c.maxCol - c.cx, 400 + c.maxRow - c.cy));
        // the centre cell's square, and nothing beside it, shows the pointer's pixel
        const int last = std::min(c.m, 125) - 1;
        EXPECT_EQ(painted(c.left, c.top), pixelColor(500, 400));
        EXPECT_EQ(painted(std::min(c.left + last, 269), c.top + last), pixelColor(500, 400));
        if (c.left > 0) {
            EXPECT_NE(painted(c.left - 1, c.top), pixelColor(500, 400));
        }
    }
    // at 10 the last column starts at 270, wholly outside; the last row shows its top 5 pixel rows
    configure(10, false, false);
    EXPECT_EQ(painted(269, 124), view.Sample(26, 12));
}

// Under a still pointer the view follows the screen: a screen that reports changes is read
// again only for a change inside the block it watches (at the pointer, or at the block's corner),
// one that cannot report them is read at every tick. A forced read and a moved pointer read always.
TEST_F(MagnifierTest, AStillPointerFollowsChangesOfTheScreenUnderIt)
{
    for (const bool reports : { true, false }) {
        SCOPED_TRACE(reports ? "reported" : "read at every tick");
        screen.SetChangeReports(reports);
        configure(10, true, false);
        view.pickColor(false);
        int reads = screen.BlockReads();
        if (reports) {
            // the block of 28 x 13 cells around (500, 400) is watched, and nothing else
            EXPECT_EQ(screen.Watched(), (ScreenRect { 487, 394, 28, 13 }));
            view.pickColor(false);
            EXPECT_EQ(screen.BlockReads(), reads);
            screen.SetPixel(600, 400, 0x111111u); // outside: no read
            view.pickColor(false);
            EXPECT_EQ(screen.BlockReads(), reads);
        }
        const struct {
            std::int32_t x, y;
            std::uint32_t color;
        } changes[] = { { 500, 400, 0x123456u }, { 487, 394, 0x654321u }, { 514, 406, 0x0F0F0Fu } };
        for (const auto& c : changes) {
            screen.SetPixel(c.x, c.y, c.color);
            view.pickColor(false);
            EXPECT_EQ(screen.BlockReads(), ++reads);
            EXPECT_EQ(view.Sample(c.x - 487, c.y - 394), c.color);
        }
        EXPECT_EQ(view.CurColor(), 0x123456u);
        view.pickColor(false);
        EXPECT_EQ(screen.BlockReads(), reports ? reads : reads + 1);
        reads = screen.BlockReads();
        EXPECT_EQ(view.pickColor(true), 0x123456u);
        EXPECT_EQ(screen.BlockReads(), reads + 1);

        screen.MovePointer({ 501, 400 });
        EXPECT_EQ(view.pickColor(false), pixelColor(501, 400));
        EXPECT_EQ(screen.BlockReads(), reads + 2);
        if (reports) {
            EXPECT_EQ(screen.Watched(), ScreenRect {}); // nothing is watched while the pointer moves
        }

        // every setter re-reads, even with the value it already has
        reads = screen.BlockReads();
        view.SetGrid(false);
        view.SetHiLiteColor(kHiLiteColor);
        EXPECT_EQ(screen.BlockReads(), reads + 2);
        screen.Fill(pixelColor);
        screen.MovePointer({ 500, 400 });
        for (int t = 0; t < 5; ++t)
            view.pickColor(false);
    }
}

// While the pointer moves, each read asks for the next one ahead, with just what the next tick
// reads with (else the screen could not use it); a few ticks after the pointer stops, none is.
TEST_F(MagnifierTest, WhileThePointerMovesTheNextReadIsAskedForAhead)
{
    configure(10, false, false);
    view.SetReadAhead(8);
    screen.ClearReadsAhead();
    for (const ScreenPoint p :
        { ScreenPoint { 503, 401 }, ScreenPoint { 506, 402 }, ScreenPoint { 540, 390 } }) {
        screen.MovePointer(p);
        view.pickColor(false);
        ASSERT_FALSE(screen.ReadsAhead().empty());
        const std::size_t reads = screen.GuessedReads().size();
        view.pickColor(false); // the pointer keeps still for a tick
        ASSERT_EQ(screen.GuessedReads().size(), reads + 1);
        EXPECT_EQ(screen.GuessedReads().back(), screen.ReadsAhead()[screen.ReadsAhead().size() - 2]);
    }
    EXPECT_EQ(screen.ReadAheadDelays().back(), 8);
    for (int t = 0; t < 5; ++t)
        view.pickColor(false);
    const std::size_t asked = screen.ReadsAhead().size();
    view.pickColor(false);
    EXPECT_EQ(screen.ReadsAhead().size(), asked) << "read ahead at rest";
    screen.MovePointer({ 541, 390 });
    view.SetReadAhead(0);
    view.pickColor(false);
    view.pickColor(false);
    EXPECT_EQ(screen.ReadsAhead().size(), asked);
}

TEST_F(MagnifierTest, CornerCellsBeyondTheScreenAreBlack)
{
    screen.MovePointer({ 0, 0 });
    configure(10, false, false);
    EXPECT_EQ(view.CurColor(), pixelColor(0, 0));
    EXPECT_EQ(view.Sample(0, 0), kOffScreenColor);
    EXPECT_EQ(painted(0, 0), 0u);
    EXPECT_EQ(painted(129, 59), 0u);
    EXPECT_EQ(painted(130, 60), pixelColor(0, 0));
    EXPECT_EQ(painted(140, 70), pixelColor(1, 1));

    screen.MovePointer({ 999, 799 });
    view.pickColor(false);
    EXPECT_EQ(view.CurColor(), pixelColor(999, 799));
    EXPECT_EQ(painted(269, 124), 0u);
}

TEST_F(MagnifierTest, HiLiteFramesThePointerCellFromOutside)
{
    configure(10, true, false);
    for (int i = 129; i <= 140; ++i) {
        EXPECT_EQ(painted(i, 59), kHiLiteColor) << i;
        EXPECT_EQ(painted(i, 70), kHiLiteColor) << i;
        EXPECT_EQ(painted(129, i - 70), kHiLiteColor) << i;
        EXPECT_EQ(painted(140, i - 70), kHiLiteColor) << i;
    }
    for (int y = 60; y <= 69; ++y)
        for (int x = 130; x <= 139; ++x)
            ASSERT_EQ(painted(x, y), pixelColor(500, 400)) << x << "," << y;
    EXPECT_EQ(painted(128, 59), view.Sample(12, 5));
    EXPECT_EQ(painted(141, 71), view.Sample(14, 7));

    view.SetHiLite(false); // gone at once: the write re-samples and repaints
    EXPECT_EQ(painted(129, 59), view.Sample(12, 5));
    EXPECT_EQ(painted(140, 70), view.Sample(14, 7));
}

TEST_F(MagnifierTest, GridFramesEverySecondCellWithTheCentreParity)
{
    // at 10: FMaxCol div 2 = 13 (odd) frames the odd columns, FMaxRow div 2 = 6 (even) the even rows
    configure(10, false, true);
    const auto isGrid = [this](int x, int y) { return painted(x, y) == kGridColor; };
    // the first frame, cell (1, 0) at 10-19 x 0-9: its border pixels only
    for (int i = 0; i <= 9; ++i) {
        EXPECT_TRUE(isGrid(10 + i, 0));
        EXPECT_TRUE(isGrid(10 + i, 9));
        EXPECT_TRUE(isGrid(10, i));
        EXPECT_TRUE(isGrid(19, i));
    }
    EXPECT_FALSE(isGrid(11, 1));
    EXPECT_FALSE(isGrid(18, 8));
    // cells (0, 0), (2, 0), (1, 1) and (2, 1) carry no frame of their own
    for (int y = 0; y <= 9; ++y)
        for (int x : { 0, 9, 20, 29 })
            EXPECT_FALSE(isGrid(x, y)) << x << "," << y;
    for (int y = 10; y <= 19; ++y)
        for (int x = 10; x <= 29; ++x)
            EXPECT_FALSE(isGrid(x, y)) << x << "," << y;
    // the centre cell (13, 6) is framed; the next framed row is 8, the next column 15
    EXPECT_TRUE(isGrid(130, 60));
    EXPECT_TRUE(isGrid(139, 69));
    EXPECT_TRUE(isGrid(150, 80));
    EXPECT_FALSE(isGrid(140, 60));
    EXPECT_FALSE(isGrid(130, 70));

    // with FMaxCol div 2 even the even columns are framed: at 35, FMaxCol = 7 -> 3 (odd), at 50 -> 2 (even)
    configure(50, false, true);
    EXPECT_TRUE(isGrid(0, 50)); // cell (0, 1): FMaxRow div 2 = 1, odd rows
    EXPECT_FALSE(isGrid(50, 50)); // cell (1, 1) is not framed
    EXPECT_TRUE(isGrid(100, 50)); // the centre cell (2, 1)
    EXPECT_FALSE(isGrid(0, 0));

    // the hi-lite frame is drawn over grid lines
    configure(10, true, true);
    EXPECT_EQ(painted(129, 60), kHiLiteColor);
    EXPECT_EQ(painted(130, 59), kHiLiteColor);
}

TEST_F(MagnifierTest, WritingCurColorChangesTheColourNotTheView)
{
    configure(10, true, false);
    const QImage before = view.Render().copy();
    view.SetCurColor(0x00FFFF00u);
    EXPECT_EQ(view.CurColor(), 0x00FFFF00u);
    EXPECT_EQ(view.ColorName(), QStringLiteral("Cyan or Aqua"));
    EXPECT_EQ(view.Blue(), 255u);
    view.pickColor(false); // the pointer has not moved: the written colour stays
    EXPECT_EQ(view.CurColor(), 0x00FFFF00u);
    EXPECT_EQ(view.Render(), before);
    screen.MovePointer({ 502, 400 });
    view.pickColor(false);
    EXPECT_EQ(view.CurColor(), pixelColor(502, 400));
}

TEST_F(MagnifierTest, ARefusedPointerReadEndsTheSampleBeforeAnyScreenRead)
{
    configure(10, false, false);
    const int reads = screen.BlockReads();
    screen.SetPointerRefused(true);
    EXPECT_THROW(view.pickColor(true), EPointerError);
    EXPECT_EQ(screen.BlockReads(), reads);
}

} // namespace

namespace
{

// In a window the view paints its render at its own place in the window's image, whether it paints
// the window's backing image directly (a whole repaint) or through a copy (a partial one).
TEST(MagnifierInAWindow, PaintsItsRenderWhereItSits)
{
    FakeScreen screen(1000, 800);
    screen.Fill(pixelColor);
    screen.MovePointer({ 500, 400 });
    QWidget window;
    window.resize(300, 160);
    auto* view = new TMagnifier(screen, &window);
    view->setGeometry(7, 5, 270, 125);
    view->SetMagnification(10);
    view->SetHiLite(true);
    view->SetHiLiteColor(kHiLiteColor);
    view->pickColor(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage expected = view->Render().copy();
    const auto onScreen = [&] {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const QRect& repaint : { QRect(0, 0, 270, 125), QRect(30, 20, 100, 40) }) {
        SCOPED_TRACE(repaint.width() == 270 ? "whole" : "partial");
        screen.MovePointer({ 520 + repaint.x(), 410 });
        view->pickColor(false);
        const QImage now = view->Render().copy();
        ASSERT_NE(now, expected);
        view->repaint(repaint);
        const QImage shown = onScreen().copy(QRect(7, 5, 270, 125));
        EXPECT_EQ(shown.copy(repaint), now.copy(repaint));
    }
}

// Moving over a flat area reads a grid like the one shown: the view is not painted again.
TEST(MagnifierInAWindow, AnUnchangedGridIsNotPaintedAgain)
{
    FakeScreen screen(1000, 800);
    screen.Fill(
        [](std::int32_t x, std::int32_t) { return x < 500 ? 0x808080u : static_cast<std::uint32_t>(x); });
    screen.MovePointer({ 100, 400 });
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    TMagnifier view(screen, nullptr);
    view.resize(270, 125);
    view.SetMagnification(10);
    view.pickColor(true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.installEventFilter(&counter);
    const auto moveTo = [&](int x) {
        screen.MovePointer({ x, 400 });
        view.pickColor(false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    moveTo(101);
    moveTo(150);
    EXPECT_EQ(counter.paints, 0);
    moveTo(600);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(view.CurColor(), 600u);
}

} // namespace
