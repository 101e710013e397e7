// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The sixteen chips and the keyboard commands.
#include "tests/support/window_fixture.h"

namespace
{

class ChipsTest : public WindowTest
{
protected:
    // With a palette file the first palette is applied at start: chip 1 current, all free.
    TfrmMain& startWithPalette()
    {
        writeFile("palettes.xml", "<Palettes><Palette name=\"P\"></Palette></Palettes>");
        TfrmMain& w = startShown();
        EXPECT_EQ(w.CurrentChip, chip(1));
        return w;
    }
    void expectLook(int n, std::uint32_t color, const char* caption, TStaticText::Border border)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(chip(n)->Color(), color);
        EXPECT_EQ(chip(n)->Caption(), caption);
        EXPECT_EQ(chip(n)->BorderStyle(), border);
        EXPECT_EQ(chip(n)->Tag, std::string(caption) == "Grab" ? 1 : 0);
    }
};

TEST_F(ChipsTest, SelectingGrabbingAndLeavingChips)
{
    TfrmMain& w = startWithPalette();
    setScreenColor(rgb(0x000080)); // navy: "Grab" in white
    press(Qt::Key_F3);
    press(Qt::Key_G, Qt::ControlModifier);
    expectLook(3, rgb(0x000080), "Grab", TStaticText::Border::Single);
    EXPECT_EQ(chip(3)->FontColor(), clWhite);
    expectLook(1, clWhite, "", TStaticText::Border::Sunken);

    setScreenColor(rgb(0xFFFF00)); // yellow: "Grab" in black
    QTest::mouseClick(chip(9), Qt::LeftButton);
    EXPECT_EQ(w.CurrentChip, chip(9));
    expectLook(9, rgb(0xFFFF00), "", TStaticText::Border::Single);
    expectLook(3, rgb(0x000080), "Grab", TStaticText::Border::Sunken); // a held chip keeps its look
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(chip(9)->FontColor(), clBlack);

    // leaving a free chip whitens it; selecting the current free chip again reads the screen again
    press(Qt::Key_F2);
    const int reads = screen.BlockReads();
    setScreenColor(rgb(0x101010));
    press(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(screen.BlockReads(), reads + 1);
    expectLook(2, rgb(0x101010), "", TStaticText::Border::Single);
    press(Qt::Key_F5, Qt::ControlModifier);
    expectLook(2, clWhite, "", TStaticText::Border::Sunken);
    EXPECT_EQ(w.CurrentChip, chip(5));

    // selecting a held chip shows its colour without reading the screen
    const int before = screen.BlockReads();
    press(Qt::Key_F3);
    EXPECT_EQ(screen.BlockReads(), before);
    EXPECT_EQ(w.pntMagnify->CurColor(), rgb(0x000080));
    EXPECT_EQ(title(), "Tintwise - 000080");

    for (int n : { 0, 17, -1 })
        EXPECT_EQ(w.ChipAt(n), chip(1)) << n;
    EXPECT_EQ(w.ChipIsHeld(19), w.ChipIsHeld(1));
}

// The screen may change under a pointer that does not move (a window maps, a page scrolls), and the
// loop may be resting: Ctrl+G keeps the pixel that is under the pointer when the key is pressed.
TEST_F(ChipsTest, CtrlGGrabsThePixelUnderThePointerAtThatMoment)
{
    TfrmMain& w = startWithPalette();
    setScreenColor(rgb(0x336698));
    movePointer(300, 200);
    tick();
    EXPECT_EQ(chip(1)->Color(), rgb(0x336698));
    setScreenColor(rgb(0xC0FFEE)); // nothing moved, and no tick came since
    press(Qt::Key_G, Qt::ControlModifier);
    expectLook(1, rgb(0xC0FFEE), "Grab", TStaticText::Border::Single);
    EXPECT_EQ(w.txtRGB->text(), "C0FFEE");
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"P\"><Color COLOR=\"#C0FFEE\"></Color></Palette></Palettes>");
}

TEST_F(ChipsTest, CtrlGTwiceReleasesTheChipAndItFollowsTheLiveColourAgain)
{
    TfrmMain& w = startWithPalette();
    setScreenColor(rgb(0x224466));
    movePointer(501, 400);
    tick();
    press(Qt::Key_G, Qt::ControlModifier);
    expectLook(1, rgb(0x224466), "Grab", TStaticText::Border::Single);

    // held: the view follows the pointer, the readouts stay frozen
    setScreenColor(rgb(0x88AA00));
    movePointer(502, 400);
    tick();
    EXPECT_EQ(w.pntMagnify->Sample(13, 6), rgb(0x88AA00));
    EXPECT_EQ(edit("txtRGB")->text(), "224466");
    EXPECT_EQ(chip(1)->Color(), rgb(0x224466));

    // released, it shows the live colour at once
    press(Qt::Key_G, Qt::ControlModifier);
    expectLook(1, rgb(0x88AA00), "", TStaticText::Border::Single);
    EXPECT_EQ(edit("txtRGB")->text(), "88AA00");

    // G alone is no command
    press(Qt::Key_G);
    EXPECT_EQ(chip(1)->Tag, 0);
}

TEST_F(ChipsTest, ResetChipsReleasesAndWhitensAll)
{
    TfrmMain& w = startWithPalette();
    press(Qt::Key_F7);
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(chip(7)->Tag, 1);
    setScreenColor(rgb(0x445566));
    w.ResetChips();
    for (int n = 2; n <= 16; ++n)
        expectLook(n, clWhite, "", TStaticText::Border::Sunken);
    EXPECT_EQ(w.CurrentChip, chip(1));
    expectLook(1, rgb(0x445566), "", TStaticText::Border::Single);
}

TEST_F(ChipsTest, ResetChipsWhereNothingCanBeReadShowsTheLastHeldColour)
{
    TfrmMain& w = startWithPalette();
    setScreenColor(rgb(0x000080));
    press(Qt::Key_F3);
    press(Qt::Key_G, Qt::ControlModifier);
    setScreenColor(rgb(0x88AA00));
    press(Qt::Key_F7);
    press(Qt::Key_G, Qt::ControlModifier);
    setScreenColor(rgb(0x445566));
    press(Qt::Key_F9);
    w.SetScreenNotice(QStringLiteral("Nothing can be read"));
    w.ResetChips();
    for (int n = 2; n <= 16; ++n)
        expectLook(n, clWhite, "", TStaticText::Border::Sunken);
    // the highest held chip's colour, as when each chip was selected in turn
    expectLook(1, rgb(0x88AA00), "", TStaticText::Border::Single);
    EXPECT_EQ(edit("txtRGB")->text(), "88AA00");
}

TEST_F(ChipsTest, WithoutAPaletteCtrlGHoldsTheInvisiblePlaceholder)
{
    TfrmMain& w = startShown();
    ASSERT_EQ(w.CurrentChip, w.txtToken);
    setScreenColor(rgb(0x123456));
    movePointer(10, 10);
    tick();
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(w.txtToken->Tag, 1);
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(chip(n)->Caption(), "") << n;
    setScreenColor(rgb(0x654321));
    movePointer(11, 10);
    tick();
    EXPECT_EQ(edit("txtRGB")->text(), "123456"); // the readouts are frozen
    EXPECT_EQ(w.cboPalettes->currentText(), "Error loading Palettes.xml");
    EXPECT_FALSE(exists("palettes.xml"));

    // chip 1 keeps its design border until it has been selected and left once
    press(Qt::Key_F4);
    EXPECT_EQ(chip(1)->BorderStyle(), TStaticText::Border::Single);
    EXPECT_EQ(chip(4)->BorderStyle(), TStaticText::Border::Single);
}

TEST_F(ChipsTest, ArrowKeysNudgeThePointerOnePixelAndStepTheFocus)
{
    TfrmMain& w = startWithPalette();
    chip(1)->setFocus();
    movePointer(500, 400);
    press(Qt::Key_Right);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 501, 400 }));
    EXPECT_EQ(w.focusWidget(), chip(2));
    press(Qt::Key_Down);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 501, 401 }));
    EXPECT_EQ(w.focusWidget(), chip(3));
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 500, 400 }));
    EXPECT_EQ(w.focusWidget(), chip(1));
    press(Qt::Key_Left); // the focus wraps round the panel's controls
    EXPECT_EQ(w.focusWidget(), chip(16));

    // the next tick follows the moved pointer
    const int reads = screen.BlockReads();
    tick();
    EXPECT_EQ(screen.BlockReads(), reads + 1);

    // at the screen's edge the pointer stays
    movePointer(0, 0);
    chip(1)->setFocus();
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 0, 0 }));

    // in an edit the arrows move the caret, not the pointer
    movePointer(300, 300);
    tick();
    TEdit* field = edit("txtRGB");
    field->setFocus();
    field->setCursorPosition(3);
    press(Qt::Key_Left);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 300, 300 }));
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(w.focusWidget(), field);

    // buttons and check boxes leave the arrows to the window
    w.chkGrid->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(screen.PointerPos(), (ScreenPoint { 301, 300 }));
}

TEST_F(ChipsTest, HoldingCtrlGDownTogglesOnEveryRepeat)
{
    startWithPalette();
    QWidget* target = window->focusWidget();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier, QString(), i > 0);
        QApplication::sendEvent(target, &repeat);
    }
    EXPECT_EQ(chip(1)->Tag, 1);
}

} // namespace
