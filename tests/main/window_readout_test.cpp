// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The Color panel's readouts and its value editors.
#include "tests/support/window_fixture.h"

#include <QClipboard>

namespace
{

struct Readout {
    const char *decR, *decG, *decB, *decRGB, *r, *g, *b, *rgb, *name, *hue, *sat, *light;
};

class ReadoutTest : public WindowTest
{
protected:
    // Each start over a palette file of one empty palette, which keeps what the grabs store.
    TfrmMain& start()
    {
        writeFile("palettes.xml", "<P><Palette name=\"A\"></Palette></P>");
        return WindowTest::start();
    }
    void expectReadout(const Readout& e)
    {
        EXPECT_EQ(edit("txtDecR")->text(), e.decR);
        EXPECT_EQ(edit("txtDecG")->text(), e.decG);
        EXPECT_EQ(edit("txtDecB")->text(), e.decB);
        EXPECT_EQ(edit("txtDecRGB")->text(), e.decRGB);
        EXPECT_EQ(edit("txtR")->text(), e.r);
        EXPECT_EQ(edit("txtG")->text(), e.g);
        EXPECT_EQ(edit("txtB")->text(), e.b);
        EXPECT_EQ(edit("txtRGB")->text(), e.rgb);
        EXPECT_EQ(window->txtNamedColor->Caption(), e.name);
        EXPECT_EQ(edit("txtHue")->text(), e.hue);
        EXPECT_EQ(edit("txtSaturation")->text(), e.sat);
        EXPECT_EQ(edit("txtLightness")->text(), e.light);
    }

    // Chip 1 current and held with the colour under the pointer.
    void holdChip1(std::uint32_t colorRef)
    {
        setScreenColor(colorRef);
        window->SelectChip(1);
        QTest::keyClick(chip(1), Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(chip(1)->Tag, 1);
    }
};

TEST_F(ReadoutTest, EveryFormOfTheLiveColour)
{
    TfrmMain& w = start();
    w.SelectChip(1);
    setScreenColor(rgb(0xFF0000));
    movePointer(20, 20);
    tick();
    expectReadout({ "255", "0", "0", "255", "FF", "00", "00", "FF0000", "Red", "0", "100", "100" });
    EXPECT_TRUE(w.lblWebSafe->isVisibleTo(&w));
    EXPECT_EQ(title(), "Tintwise - FF0000");
    EXPECT_EQ(w.txtColorCurrent->Color(), rgb(0xFF0000));
    EXPECT_EQ(chip(1)->Color(), rgb(0xFF0000));
    EXPECT_EQ(w.txtChipR->Color(), rgb(0xFF0000));
    EXPECT_EQ(w.txtChipG->Color(), 0u);
    EXPECT_EQ(w.txtChipB->Color(), 0u);
    EXPECT_FALSE(w.cmdSnap->isEnabled()); // a free chip never snaps

    const struct {
        std::uint32_t rrggbb;
        const char* decRGB;
        const char* hue;
    } more[]
        = { { 0x0000FF, "16711680", "240" }, { 0xFFFFFF, "16777215", "0" }, { 0xFF0001, "65791", "360" } };
    for (const auto& c : more) {
        setScreenColor(rgb(c.rrggbb));
        movePointer(screen.PointerPos().x + 1, 20);
        tick();
        EXPECT_EQ(edit("txtDecRGB")->text(), c.decRGB);
        EXPECT_EQ(edit("txtHue")->text(), c.hue);
    }
    setScreenColor(rgb(0x336698));
    movePointer(30, 30);
    tick();
    EXPECT_FALSE(w.lblWebSafe->isVisibleTo(&w));
    EXPECT_EQ(w.txtChipG->Color(), rgb(0x006600));
    EXPECT_EQ(w.txtChipB->Color(), rgb(0x000098));
}

TEST_F(ReadoutTest, AnIdleTickRewritesNothing)
{
    TfrmMain& w = start();
    tick();
    TEdit* field = edit("txtRGB");
    QTest::mouseClick(field, Qt::LeftButton); // the user comes to the field and selects in it
    field->setCursorPosition(2);
    field->setSelection(1, 3);
    tick();
    EXPECT_EQ(field->selectionStart(), 1);
    EXPECT_EQ(field->selectedText().size(), 3);
    // a partial entry on a free chip does not survive the next tick
    field->setText("12");
    tick();
    EXPECT_EQ(field->text().size(), 6);
    (void)w;
}

TEST_F(ReadoutTest, AcceptedEditsOnAHeldChipComeBackNormalised)
{
    const struct {
        const char* field;
        const char* typed;
        std::uint32_t expected; // RRGGBB; 0xFFFFFFFF when the entry must change nothing
    } cases[] = {
        { "txtR", "ff", 0xFF6699 },
        { "txtR", "f", 0xFFFFFFFF },
        { "txtR", "GG", 0xFFFFFFFF },
        { "txtRGB", "ff8000", 0xFF8000 },
        { "txtRGB", "ff800", 0xFFFFFFFF },
        { "txtDecR", "255", 0xFF6699 },
        { "txtDecR", "256", 0xFFFFFFFF },
        { "txtDecG", "", 0xFFFFFFFF },
        { "txtDecB", "-5", 0xFFFFFFFF },
        { "txtDecB", "$10", 0x336610 },
        { "txtDecRGB", "255", 0xFF0000 },
        { "txtDecRGB", "16777216", 0xFFFFFFFF },
        { "txtDecRGB", "-1", 0xFFFFFFFF },
        { "txtHue", "361", 0xFFFFFFFF },
        { "txtHue", "-1", 0xFFFFFFFF },
        { "txtLightness", "0", 0x000000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        start();
        holdChip1(rgb(0x336699));
        const QString before = edit("txtDecRGB")->text() + edit("txtHue")->text();
        enterInto(edit(c.field), QString::fromLatin1(c.typed));
        if (c.expected == 0xFFFFFFFF) {
            EXPECT_EQ(chip(1)->Color(), rgb(0x336699));
            if (std::string(c.field) != "txtDecRGB" && std::string(c.field) != "txtHue") {
                EXPECT_EQ(edit("txtDecRGB")->text() + edit("txtHue")->text(), before);
            }
            EXPECT_TRUE(errors.empty());
            continue;
        }
        EXPECT_EQ(chip(1)->Color(), rgb(c.expected));
        EXPECT_EQ(window->pntMagnify->CurColor(), rgb(c.expected));
        EXPECT_EQ(edit("txtRGB")->text(), QString::asprintf("%06X", c.expected));
        EXPECT_EQ(title(), QString::asprintf("Tintwise - %06X", c.expected));
    }

    // a typed hue, saturation and lightness come back recomputed from the colour they give
    start();
    holdChip1(rgb(0x336699));
    enterInto(edit("txtHue"), "360");
    enterInto(edit("txtSaturation"), "100");
    enterInto(edit("txtLightness"), "100");
    EXPECT_EQ(chip(1)->Color(), rgb(0xFF0000));
    expectReadout({ "255", "0", "0", "255", "FF", "00", "00", "FF0000", "Red", "0", "100", "100" });
    enterInto(edit("txtSaturation"), "0");
    EXPECT_EQ(chip(1)->Color(), rgb(0xFFFFFF));
    enterInto(edit("txtLightness"), "0");
    expectReadout({ "0", "0", "0", "0", "00", "00", "00", "000000", "Black", "0", "0", "0" });
}

// Hexadecimal in the decimal fields, as the README tells it: "$FF" pasted into a channel field,
// either form in the packed field. Typed key by key, "$F" is a value on its key's release and
// comes back as 15, so the last F makes the refused "15F", which puts back the colour from before
// the edit; "0xFF" does not fit a channel field's three characters.
TEST_F(ReadoutTest, HexadecimalInTheDecimalFields)
{
    const struct {
        const char* field;
        const char* text;
        bool typed; // key by key, else pasted whole
        std::uint32_t expected; // RRGGBB
        const char* shown;
    } cases[] = {
        { "txtDecR", "$FF", false, 0xFF6699, "255" },
        { "txtDecR", "$FF", true, 0x336699, "15F" },
        { "txtDecR", "0xFF", false, 0x0F6699, "15" },
        { "txtDecRGB", "$FF", false, 0xFF0000, "255" },
        { "txtDecRGB", "0xFF", false, 0xFF0000, "255" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.typed ? " typed " : " pasted ") + c.text);
        start();
        holdChip1(rgb(0x336699));
        TEdit* field = edit(c.field);
        if (c.typed) {
            field->setFocus();
            field->selectAll(); // the first key replaces the text
            QTest::keyClicks(field, QString::fromLatin1(c.text));
        } else {
            enterInto(field, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(chip(1)->Color(), rgb(c.expected));
        EXPECT_EQ(field->text(), c.shown);
    }
}

TEST_F(ReadoutTest, AnEditOnAFreeChipIsReplacedByTheLiveColourAtOnce)
{
    TfrmMain& w = start();
    w.SelectChip(1);
    setScreenColor(rgb(0x123456));
    tick();
    const int reads = screen.BlockReads();
    enterInto(edit("txtRGB"), "FF8000");
    EXPECT_GT(screen.BlockReads(), reads); // the accepted entry made the screen be read again
    EXPECT_EQ(chip(1)->Color(), rgb(0x123456));
    EXPECT_EQ(edit("txtRGB")->text(), "123456");
}

TEST_F(ReadoutTest, SnapToWebSafe)
{
    TfrmMain& w = start();
    holdChip1(rgb(0x336698));
    EXPECT_FALSE(w.lblWebSafe->isVisibleTo(&w));
    ASSERT_TRUE(w.cmdSnap->isEnabled());
    QTest::mouseClick(w.cmdSnap, Qt::LeftButton);
    EXPECT_EQ(chip(1)->Color(), rgb(0x336699));
    EXPECT_EQ(edit("txtDecB")->text(), "153");
    EXPECT_FALSE(w.cmdSnap->isEnabled());
    EXPECT_TRUE(w.lblWebSafe->isVisibleTo(&w));
    EXPECT_EQ(w.focusWidget(), chip(1));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReadoutTest, SnapWithABadFieldSnapsWhatCameBeforeAndShowsTheMessage)
{
    TfrmMain& w = start();
    holdChip1(rgb(0x1E6698));
    edit("txtDecG")->setText("ab");
    edit("txtHue")->setFocus();
    w.cmdSnapClick();
    EXPECT_EQ(edit("txtDecR")->text(), "51"); // 30 snapped before the bad field was met
    EXPECT_EQ(edit("txtDecG")->text(), "ab");
    EXPECT_EQ(edit("txtDecB")->text(), "152");
    EXPECT_EQ(chip(1)->Color(), rgb(0x1E6698));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'ab' is not a valid integer value");
    EXPECT_EQ(w.focusWidget(), edit("txtHue"));
}

TEST_F(ReadoutTest, CopyPutsThePackedValueOnTheClipboard)
{
    TfrmMain& w = start();
    w.SelectChip(1);
    setScreenColor(rgb(0x0000FF));
    movePointer(600, 400);
    tick();
    edit("txtHue")->setFocus();
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "0000FF");
    EXPECT_EQ(w.focusWidget(), chip(1));
    QTest::mouseClick(w.cmdCopyDec, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "16711680");
}

// What the user sees and what the file holds once a held chip's colour was meant to stay.
class HeldColourTest : public ReadoutTest
{
protected:
    // Chip 1 held over 336698 in a palette of its own; the file as that grab wrote it.
    void startHolding336698()
    {
        writeFile("palettes.xml", "<P><Palette name=\"A\"></Palette></P>");
        startShown();
        holdChip1(rgb(0x336698));
        fileAfterGrab = readFile("palettes.xml");
        ASSERT_EQ(fileAfterGrab, "<P><Palette name=\"A\"><Color COLOR=\"#336698\"></Color></Palette></P>");
    }
    void expectStill336698(const std::string& after)
    {
        EXPECT_EQ(chip(1)->Color(), rgb(0x336698)) << after;
        EXPECT_EQ(readFile("palettes.xml"), fileAfterGrab) << after;
    }
    QByteArray fileAfterGrab;
};

// The hue, saturation and lightness a colour shows are rounded: applied again they give another
// colour. A key that leaves a field's text as it was must not apply it.
TEST_F(HeldColourTest, AKeyThatChangesNoTextChangesNoColour)
{
    startHolding336698();
    for (const char* name :
        { "txtHue", "txtSaturation", "txtLightness", "txtR", "txtDecG", "txtRGB", "txtDecRGB" }) {
        TEdit* field = edit(name);
        QTest::mouseClick(field, Qt::LeftButton);
        for (const int key : { Qt::Key_Left, Qt::Key_End, Qt::Key_Home, Qt::Key_Right, Qt::Key_Shift,
                 Qt::Key_Control, Qt::Key_Alt })
            press(key);
        press(Qt::Key_A, Qt::ControlModifier); // selects all, changes nothing
        expectStill336698(name);
    }

    // F1 and F2 refresh every field while the focus stays in Hue; their releases change no text
    QTest::mouseClick(edit("txtHue"), Qt::LeftButton);
    press(Qt::Key_F1);
    expectStill336698("F1 in Hue");
    press(Qt::Key_F2);
    setScreenColor(rgb(0x336698));
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(chip(2)->Color(), rgb(0x336698)) << "Ctrl+G in Hue stores the pixel on the screen";
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"><Color COLOR=\"#336698\"></Color><Color "
        "COLOR=\"#336698\"></Color></Palette></P>");
}

// A text the field refuses puts back the colour the chip had when the user began to edit the
// field, however many values were applied on the way; the field keeps the text until it is left.
TEST_F(HeldColourTest, ARefusedTextPutsBackTheColourFromBeforeTheEdit)
{
    const struct {
        const char* field;
        const char* typed; // key by key over the field's text; \b is a Backspace
        const char* shownWhileFocused;
    } cases[] = {
        { "txtDecR", "256", "256" }, // "25" is applied on the way
        { "txtDecRGB", "0x00FF00", "0FF00" }, // "0" gives black on the way, then "0" each time
        { "txtR", "ff\b", "F" }, // red FF applied and shown, then the single digit is refused
        { "txtHue", "99x", "99x" },
        { "txtDecB", "-", "-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        startHolding336698();
        TEdit* field = edit(c.field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        for (const char* k = c.typed; *k; ++k) {
            if (*k == '\b')
                press(Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(QLatin1Char(*k)));
        }
        expectStill336698("after the refused text");
        EXPECT_EQ(field->text(), c.shownWhileFocused);
        if (field != edit("txtRGB")) {
            EXPECT_EQ(edit("txtRGB")->text(), "336698");
        }
        EXPECT_EQ(title(), "Tintwise - 336698");

        QTest::mouseClick(chip(1), Qt::LeftButton); // the field is left
        expectStill336698("once the field is left");
        expectReadout({ "51", "102", "152", "9987635", "33", "66", "98", "336698", "", "210", "66", "60" });
        close();
    }
}

// "Grab" stays readable on the colour the chip holds, however it came there.
TEST_F(HeldColourTest, TheGrabCaptionFollowsAnEditedColour)
{
    startHolding336698();
    EXPECT_EQ(chip(1)->FontColor(), clWhite);
    for (const auto& [typed, font] :
        { std::pair { "FFFF00", clBlack }, { "000080", clWhite }, { "FFFFFF", clBlack } }) {
        enterInto(edit("txtRGB"), typed);
        EXPECT_EQ(chip(1)->Color(), rgb(QString::fromLatin1(typed).toUInt(nullptr, 16))) << typed;
        EXPECT_EQ(chip(1)->FontColor(), font) << typed;
    }
    enterInto(edit("txtRGB"), "12G4"); // refused: back to 336698, from before the field's edit began
    EXPECT_EQ(chip(1)->Color(), rgb(0x336698));
    EXPECT_EQ(chip(1)->FontColor(), clWhite);
}

TEST_F(HeldColourTest, CopyCopiesTheColourAndAPasteIsAppliedAsTyping)
{
    startHolding336698();
    TfrmMain& w = *window;
    typeInto(edit("txtRGB"), "12G4");
    QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "336698");
    typeInto(edit("txtDecRGB"), "12x");
    w.cmdCopyDecClick(); // as its mnemonic does, with the focus still in the field
    EXPECT_EQ(QApplication::clipboard()->text(), "9987635");

    // the context menu's paste comes without a key release
    QApplication::clipboard()->setText("FF8000");
    TEdit* field = edit("txtRGB");
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    field->paste();
    EXPECT_EQ(chip(1)->Color(), rgb(0xFF8000));
    EXPECT_EQ(
        readFile("palettes.xml"), "<P><Palette name=\"A\"><Color COLOR=\"#FF8000\"></Color></Palette></P>");
}

// While nobody works in a field, the field paints a new text itself; it must look exactly as the
// line editor draws it, and the line editor must have it as soon as the user comes to the field.
TEST_F(ReadoutTest, AFieldPaintsItsTextAsTheLineEditorDoes)
{
    TfrmMain& w = startShown();
    w.SelectChip(1);
    // texts that fit their field and texts the line editor scrolls to their end
    for (const std::uint32_t color : { 0x1A2B3Cu, 0xFFFFFFu, 0x000000u, 0x0A6409u, 0x808080u }) {
        setScreenColor(rgb(color));
        movePointer(600 + static_cast<int>(color % 7), 400);
        tick();
        for (const char* name : { "txtR", "txtG", "txtB", "txtRGB", "txtDecR", "txtDecG", "txtDecB",
                 "txtDecRGB", "txtHue", "txtSaturation", "txtLightness" }) {
            SCOPED_TRACE(QString::asprintf("%s showing %06X", name, color).toStdString());
            TEdit* field = edit(name);
            if (!field->Deferred())
                continue; // this colour left the field's text as it was
            const QImage own = field->grab().toImage();
            field->setText(field->text()); // the line editor takes the text and paints it
            ASSERT_FALSE(field->Deferred());
            EXPECT_EQ(own, field->grab().toImage());
        }
    }
    tick();
    setScreenColor(rgb(0x445566));
    movePointer(610, 400);
    tick();
    TEdit* field = edit("txtRGB");
    ASSERT_TRUE(field->Deferred());
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(field->Deferred());
    EXPECT_EQ(static_cast<QLineEdit*>(field)->text(), "445566");
}

} // namespace
