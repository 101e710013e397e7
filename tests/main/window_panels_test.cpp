// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The collapsible panels, the window's size rules and the options file at start and close.
#include "tests/support/window_fixture.h"

#include <QPainter>

#include <QGuiApplication>
#include <QScreen>

namespace
{

class PanelsTest : public WindowTest
{
protected:
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void restart()
    {
        close();
        start();
    }
    int top(TGroupBox* g) const { return g->geometry().top(); }
};

TEST_F(PanelsTest, ClosingAndOpeningPanelsMovesTheOthersAndTheWindowFollows)
{
    TfrmMain& w = start();
    click(w.imgToggleChips);
    EXPECT_EQ(w.OuterHeight(), 463 - 86);
    EXPECT_EQ(w.grpChips->height(), 11);
    EXPECT_EQ(w.imgToggleChips->Glyph(), 0);
    EXPECT_EQ(top(w.grpColor), 139 - 86);
    EXPECT_EQ(w.grpMagnify->height(), 162);
    click(w.imgToggleChips);
    EXPECT_EQ(w.OuterHeight(), 463);
    EXPECT_EQ(w.imgToggleChips->Glyph(), 1);
    for (const auto& [g, h] :
        { std::pair { w.grpPalettes, 41 }, { w.grpChips, 97 }, { w.grpColor, 116 }, { w.grpMagnify, 162 } })
        EXPECT_EQ(g->height(), h) << g->objectName().toStdString();

    // Palettes, Chips and Color one after another: 30, 86 and 105 less, the view keeps its size
    int height = w.OuterHeight();
    for (const auto& [image, by] :
        { std::pair { w.imgTogglePalettes, 30 }, { w.imgToggleChips, 86 }, { w.imgToggleColor, 105 } }) {
        click(image);
        EXPECT_EQ(w.OuterHeight(), height - by);
        height = w.OuterHeight();
    }
    EXPECT_EQ(w.grpMagnify->height(), 162);
    EXPECT_EQ(w.pntMagnify->size(), QSize(270, 125));
}

TEST_F(PanelsTest, ClosingTheMagnifierLeavesItsCaptionLine)
{
    TfrmMain& w = start();
    click(w.imgToggleMagnify);
    EXPECT_EQ(w.OuterHeight(), 463 - 151);
    EXPECT_EQ(w.grpMagnify->height(), 11);
    EXPECT_EQ(w.statusBar->geometry().top(), w.grpMagnify->geometry().bottom() + 1);

    // after a restart it starts closed; opening it gives the fallback height
    restart();
    TfrmMain& again = *window;
    EXPECT_EQ(again.OuterHeight(), 463 - 151);
    EXPECT_EQ(again.grpMagnify->height(), 11);
    EXPECT_EQ(again.imgToggleMagnify->Glyph(), 0);
    click(again.imgToggleMagnify);
    EXPECT_EQ(again.OuterHeight(), 463 - 151 + 75);
    EXPECT_EQ(again.grpMagnify->height(), 86);
}

TEST_F(PanelsTest, CloseWritesGeometryAndPanelsAndStartReadsThem)
{
    TfrmMain& w = start();
    click(w.imgTogglePalettes);
    click(w.imgToggleMagnify);
    w.move(-100, 40); // left of the primary screen but still on it
    restart();
    const QByteArray ini = readFile("Tintwise.ini");
    EXPECT_EQ(ini,
        "[Options]\r\nX=-100\r\nY=40\r\nWidth=284\r\nHeight=282\r\n\r\n"
        "[Panel1]\r\nClosed=1\r\n\r\n[Panel2]\r\nClosed=0\r\n\r\n[Panel3]\r\nClosed=0\r\n\r\n"
        "[Panel4]\r\nClosed=1\r\n\r\n");
    EXPECT_EQ(window->pos(), QPoint(0, 40)); // the whole window on the screen, which it fits
    EXPECT_EQ(window->grpPalettes->height(), 11);
    EXPECT_EQ(window->grpChips->height(), 97);
    EXPECT_EQ(window->grpMagnify->height(), 11);
    EXPECT_EQ(window->OuterHeight(), 282);

    writeFile("Tintwise.ini", "[options]\r\nX=$64\r\nY=0x64\r\nWidth=100\r\n[Panel3]\r\nClosed=2\r\n");
    window.reset();
    TfrmMain& third = start();
    EXPECT_EQ(third.pos(), QPoint(100, 100));
    EXPECT_EQ(third.OuterWidth(), 284); // never narrower than the design
    EXPECT_EQ(third.grpColor->height(), 11);
    EXPECT_EQ(third.imgToggleColor->Glyph(), 0);
}

TEST_F(PanelsTest, AWindowStoredOffEveryScreenComesBack)
{
    writeFile("Tintwise.ini", "[Options]\r\nX=30000\r\nY=-30000\r\n");
    TfrmMain& w = start();
    EXPECT_EQ(w.pos(), QPoint(200, 150));
}

// A stored size the window cannot show is brought within its bounds: a window without a client
// line is never mapped, one beyond every screen only costs memory. In-range values stay as read.
TEST_F(PanelsTest, StoredSizesAreKeptWithinTheWindowsBounds)
{
    const QSize area = QGuiApplication::primaryScreen()->geometry().size();
    struct Case {
        const char* stored;
        QSize outer;
    };
    const Case cases[] = {
        { "Width=284\r\nHeight=28", { 284, 29 } },
        { "Width=284\r\nHeight=0", { 284, 29 } },
        { "Width=284\r\nHeight=-5", { 284, 29 } },
        { "Width=284\r\nHeight=29", { 284, 29 } },
        { "Width=300\r\nHeight=200", { 300, 200 } },
        { "Width=-7\r\nHeight=300", { 284, 300 } },
        { "Width=100000\r\nHeight=100000", area },
        { "Width=2147483647\r\nHeight=-2147483648", { area.width(), 29 } },
    };
    for (const Case& c : cases) {
        writeFile("Tintwise.ini", QByteArray("[Options]\r\nX=10\r\nY=10\r\n") + c.stored + "\r\n");
        TfrmMain& w = start();
        EXPECT_EQ(QSize(w.OuterWidth(), w.OuterHeight()), c.outer) << c.stored;
        EXPECT_GE(w.height(), 1) << c.stored;
        // a window as wide or as tall as the screen starts at its edge, wholly on it
        EXPECT_EQ(w.pos(),
            QPoint(c.outer.width() == area.width() ? 0 : 10, c.outer.height() == area.height() ? 0 : 10))
            << c.stored;
        window.reset();
    }
}

// Enough of the top edge to drag the window by (40 x 20 pixels) must lie on a screen, or the
// window opens at the default place; no position overflows. A window partly off its screen moves
// onto it, whole.
TEST_F(PanelsTest, AWindowKeepsItsTopEdgeOnAScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        QByteArray x, y;
        QPoint opens;
    };
    const int lastX = area.right() + 1 - 284;
    const int lastY = area.bottom() + 1 - 463;
    const Case cases[] = {
        { "2147483647", "10", { 200, 150 } },
        { "-2147483648", "-2147483648", { 200, 150 } },
        { "10", "2147483647", { 200, 150 } },
        { "-250", "10", { 200, 150 } }, // 34 pixels of the 284 on the screen
        { "-244", "10", { 0, 10 } }, // 40 pixels
        { QByteArray::number(area.right() - 39), "10", { lastX, 10 } },
        { QByteArray::number(area.right() - 38), "10", { 200, 150 } },
        { "10", QByteArray::number(area.bottom() - 19), { 10, lastY } },
        { "10", QByteArray::number(area.bottom() - 18), { 200, 150 } },
        { "10", "-1", { 200, 150 } },
        { QByteArray::number(lastX), QByteArray::number(lastY), { lastX, lastY } },
    };
    for (const Case& c : cases) {
        writeFile("Tintwise.ini", "[Options]\r\nX=" + c.x + "\r\nY=" + c.y + "\r\n");
        TfrmMain& w = start();
        EXPECT_EQ(w.pos(), c.opens) << c.x.toStdString() << ", " << c.y.toStdString();
        window.reset();
    }
}

// The status bar stays below every panel: at the window's bottom while the panels fit, below the
// window's edge in a window too short for them. A closed Magnify panel stays closed in a window
// made taller, and opening it takes the room first.
TEST_F(PanelsTest, TheStatusBarNeverCoversAPanelAndAClosedPanelStaysClosed)
{
    TfrmMain& w = startShown();
    const auto statusBelowPanels = [&](const char* what) {
        for (const TGroupBox* panel : { w.grpPalettes, w.grpChips, w.grpColor, w.grpMagnify })
            EXPECT_GT(w.statusBar->y(), panel->geometry().bottom())
                << what << ": " << panel->objectName().toStdString();
        EXPECT_GE(w.grpMagnify->height(), TfrmMain::kClosedPanelHeight) << what;
    };
    for (const int outerHeight : { 463, 300, 200, 77 }) {
        w.SetOuterHeight(outerHeight);
        statusBelowPanels(std::to_string(outerHeight).c_str());
    }
    w.SetOuterHeight(463);
    EXPECT_EQ(w.statusBar->geometry().bottom(), w.height() - 2);

    // all four closed: each caption line, then the status bar
    for (TToggleImage* image :
        { w.imgTogglePalettes, w.imgToggleChips, w.imgToggleColor, w.imgToggleMagnify })
        click(image);
    EXPECT_EQ(w.height(), 1 + 4 * TfrmMain::kClosedPanelHeight + 17 + 1);
    statusBelowPanels("all closed");

    // the closed Magnify panel in a frame dragged taller
    w.SetOuterHeight(w.OuterHeight() + 100);
    EXPECT_EQ(w.grpMagnify->height(), TfrmMain::kClosedPanelHeight);
    EXPECT_EQ(w.imgToggleMagnify->Glyph(), 0);
    EXPECT_FALSE(w.pntMagnify->isVisible() && !w.pntMagnify->visibleRegion().isEmpty());
    const int before = w.OuterHeight();
    click(w.imgToggleMagnify); // its 162 pixels: the 111 there are and 51 more
    EXPECT_EQ(w.OuterHeight(), before + 51);
    EXPECT_EQ(w.grpMagnify->height(), 162);
    EXPECT_EQ(w.imgToggleMagnify->Glyph(), 1);
    statusBelowPanels("opened again");
}

// A closed panel is 11 pixels high, less than its caption's font: the caption must still show
// whole, descenders ("g", "p", "y") included, as much ink as the text has on its own.
TEST_F(PanelsTest, ClosedPanelsShowTheirCaptionsWhole)
{
    TfrmMain& w = startShown();
    for (TToggleImage* image :
        { w.imgTogglePalettes, w.imgToggleChips, w.imgToggleColor, w.imgToggleMagnify })
        click(image);
    const auto ink = [](const QImage& image, const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    for (TGroupBox* panel : { w.grpPalettes, w.grpChips, w.grpColor, w.grpMagnify }) {
        SCOPED_TRACE(panel->objectName().toStdString());
        ASSERT_EQ(panel->height(), TfrmMain::kClosedPanelHeight);
        const int advance = QFontMetrics(panel->font()).horizontalAdvance(panel->Caption());
        const QImage shown = panel->grab().toImage();
        QImage alone(advance + 20, 30, QImage::Format_RGB32);
        alone.fill(panel->palette().color(QPalette::Window));
        QPainter p(&alone);
        p.setFont(panel->font());
        p.setPen(panel->palette().color(QPalette::WindowText));
        p.drawText(QRect(8, 5, advance, 20), Qt::AlignLeft | Qt::AlignTop, panel->Caption());
        p.end();
        EXPECT_GT(ink(alone, alone.rect()), 0);
        EXPECT_EQ(ink(shown, QRect(8, 0, advance, shown.height())), ink(alone, alone.rect()));
    }
}

TEST_F(PanelsTest, TheWidthNeverGoesBelowTheDesignWidth)
{
    TfrmMain& w = start();
    EXPECT_EQ(w.MinWindowWidth, 284);
    w.SetOuterSize(200, 300);
    EXPECT_EQ(w.OuterWidth(), 284);
    EXPECT_EQ(w.OuterHeight(), 300);
    w.SetOuterSize(400, 120);
    EXPECT_EQ(w.OuterWidth(), 400);
    EXPECT_EQ(w.pntMagnify->width(), 400 - 8 - 2 - 4);
    EXPECT_EQ(w.minimumWidth(), 284 - 8); // the user's dragging stops there too
}

TEST_F(PanelsTest, TheStatusBarOpensTheMakersPage)
{
    TfrmMain& w = start();
    click(w.statusBar);
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_TRUE(openedUrls[0].toString().endsWith("/link.asp?app=Tintwise&ver=3&minorver=1"));
    EXPECT_TRUE(openedUrls[0].toString().startsWith(w.statusBar->Text()));
    EXPECT_EQ(w.statusBar->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace

TEST_F(PanelsTest, OptionsAndPalettesCanLiveInTwoFoldersAndTheOptionsFolderIsMadeAtClose)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    writeFile("data/palettes.xml", "<Palettes><Palette name=\"Mine\"></Palette></Palettes>");
    const QString options = path("config/tintwise");
    window = std::make_unique<TfrmMain>(screen, options, path("data"), services());
    EXPECT_EQ(listed(), QStringList { "Mine" });
    EXPECT_FALSE(QFileInfo::exists(options));
    window->move(30, 40);
    close();
    EXPECT_TRUE(QFileInfo(options + "/Tintwise.ini").isFile());
    EXPECT_EQ(QFileInfo(options).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_FALSE(exists("Tintwise.ini"));
    EXPECT_FALSE(exists("data/Tintwise.ini"));

    window = std::make_unique<TfrmMain>(screen, options, path("data"), services());
    EXPECT_EQ(window->pos(), QPoint(30, 40));
}
