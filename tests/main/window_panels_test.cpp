// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The collapsible panels, the window's size rules and the options file at start and close.
#include "tests/support/window_fixture.h"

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
    EXPECT_EQ(window->pos(), QPoint(-100, 40));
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
