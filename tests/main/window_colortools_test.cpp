// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The copy-as menus, Ctrl+Shift+C, the tooltips and the contrast display.
#include "tests/support/window_fixture.h"

#include "main/colortools.h"
#include "main/contrastview.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

namespace
{

// The tests reach a menu in two ways: rightClick sends the real event and finds the popup, while
// MenuFor hands over a menu that the test deletes itself. Results are read from the clipboard,
// which outlives each copy, so a check only proves something if the text expected differs from
// what was there before.
class ColorToolsTest : public WindowTest
{
protected:
    // Chip 1 held with SeaGreen and chip 2 with white, chip 1 current.
    TfrmMain& startWithPalette()
    {
        // The file has to exist before the window starts, because the first palette is applied at
        // start. Its two colours fill chips 1 and 2 and leave the others free.
        writeFile("palettes.xml",
            "<Palettes><Palette name=\"Mine\"><Color COLOR=\"#2E8B57\"></Color>"
            "<Color COLOR=\"#FFFFFF\"></Color></Palette></Palettes>");
        TfrmMain& w = startShown();
        EXPECT_EQ(chip(1)->Tag, 1);
        EXPECT_EQ(w.txtColorCurrent->Color(), rgb(0x2E8B57));
        return w;
    }

    // Looks the action up by object name. findChild searches all descendants, so an action owned
    // by a submenu is found from the top menu too.
    static QAction* action(QMenu* menu, const QString& name)
    {
        QAction* a = menu->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // Builds the object name from the format's key, so the key hash gives actCopyAs_hash. Only the
    // pointer is passed on, so the key must end in a null character.
    static QString copyActionName(ColorFormat f)
    {
        return QStringLiteral("actCopyAs_") + QString::fromUtf8(FormatKey(f).data());
    }

    // What a right-click on the widget opens, as the user sees it.
    QMenu* rightClick(QWidget* widget)
    {
        // sendEvent returns after the widget has handled the event, so the popup is already open
        // on the next line. A menu that ran its own event loop would block here. The result is
        // null if no menu opened.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(widget, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    QString clipboard() const { return QApplication::clipboard()->text(); }
    void copyShortcut() { press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }
};

} // namespace

TEST_F(ColorToolsTest, ChipMenuCopiesEachFormAndCtrlShiftCRepeatsTheLastOne)
{
    TfrmMain& w = startWithPalette();
    QMenu* menu = rightClick(chip(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "mnuColor");
    // The text after the tab is the shortcut column. Only the format that Ctrl+Shift+C would copy
    // now carries it, which is #RRGGBB before anything has been copied; the rgb entry below has
    // none.
    EXPECT_EQ(action(menu, "actCopyAs_hash")->text(), "Copy #2E8B57\tCtrl+Shift+C");
    EXPECT_EQ(action(menu, "actCopyAs_rgb")->text(), "Copy rgb(46 139 87)");
    menu->close();
    for (ColorFormat f : kColorFormats) {
        // A new menu for each format, deleted only after the trigger because the action belongs to
        // it.
        QMenu* m = w.ColorTools().MenuFor(chip(1));
        QAction* a = action(m, copyActionName(f));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(clipboard().toStdString(), FormatColor(rgb(0x2E8B57), f));
        delete m;
    }
    // Each copy through the menu becomes the format to repeat, so what remains is the last entry
    // of kColorFormats.
    EXPECT_EQ(w.ColorTools().LastFormat(), ColorFormat::Channels);

    // the shortcut copies the shown colour, also with the focus in a value field
    QApplication::clipboard()->clear();
    // Sets the format to repeat and leaves SeaGreen's text in the clipboard. White's text further
    // down can then only come from the shortcut.
    w.ColorTools().CopyAs(rgb(0x2E8B57), ColorFormat::CssOklch);
    w.SelectChip(2);
    edit("txtHue")->setFocus();
    copyShortcut();
    EXPECT_EQ(clipboard(), "oklch(100% 0 0)");
    EXPECT_EQ(edit("txtHue")->text(), "0"); // the field took no key of it

    // a free chip that is not current has no colour to copy
    QMenu* free = w.ColorTools().MenuFor(chip(5));
    // Copying needs a colour, but marking a background does not, so a free chip can still be
    // marked.
    EXPECT_FALSE(action(free, "actCopyAs_hex")->isEnabled());
    EXPECT_TRUE(action(free, "actContrastBackground")->isEnabled());
    delete free;
}

TEST_F(ColorToolsTest, FieldsKeepTheirEditingMenuWithTheFormsOnTop)
{
    TfrmMain& w = startWithPalette();
    QMenu* menu = rightClick(w.txtRGB);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    // The form's submenu must be the very first entry, above those of the line editor.
    QMenu* copyAs = menu->actions().first()->menu();
    ASSERT_NE(copyAs, nullptr);
    EXPECT_EQ(copyAs->objectName(), "mnuCopyAs");
    EXPECT_EQ(copyAs->actions().size(), static_cast<qsizetype>(std::size(kColorFormats)));
    bool selectAll = false;
    // Compares only the start of the text, since a shortcut may follow it after a tab.
    for (QAction* a : menu->actions())
        selectAll = selectAll || a->text().startsWith(QStringLiteral("Select All"));
    EXPECT_TRUE(selectAll) << "the line editor's own entries are there too";
    action(copyAs, "actCopyAs_hsl")->trigger();
    // From 46, 139, 87: lightness (139 + 46) / 510 = 36.3%, saturation 93 / 185 = 50.3%, hue 60 *
    // (2 + 41 / 93) = 146.5.
    EXPECT_EQ(clipboard(), "hsl(146.5 50.3% 36.3%)");
    menu->close();

    // the large swatch and the name copy the shown colour
    QMenu* swatch = rightClick(w.txtColorCurrent);
    ASSERT_NE(swatch, nullptr);
    action(swatch, "actCopyAs_0x")->trigger();
    EXPECT_EQ(clipboard(), "0x2E8B57");
    swatch->close();
    QMenu* name = w.ColorTools().MenuFor(w.txtNamedColor);
    action(name, "actCopyAs_channels")->trigger();
    EXPECT_EQ(clipboard(), "46, 139, 87");
    delete name;
}

TEST_F(ColorToolsTest, TooltipsShowTheFormsAndTheNearestName)
{
    TfrmMain& w = startWithPalette();
    EXPECT_EQ(w.ColorTools().NameToolTip(), "SeaGreen");
    const QString tip = w.ColorTools().SwatchToolTip();
    EXPECT_TRUE(
        tip.contains("#2E8B57\nrgb(46 139 87)\nhsl(146.5 50.3% 36.3%)\noklch(56.85% 0.11871 154.95)\n"))
        << tip.toStdString();
    // Nothing has been copied yet in this test, so the tip names the starting format.
    EXPECT_TRUE(tip.contains("Ctrl+Shift+C copies as #RRGGBB")) << tip.toStdString();
    // One step of blue away from SeaGreen: the exact name goes, and the tooltip marks the nearest
    // one with the almost-equal sign.
    enterInto(edit("txtRGB"), "2E8B58");
    EXPECT_EQ(w.txtNamedColor->Caption(), ""); // the field stays exact
    EXPECT_EQ(w.ColorTools().NameToolTip(), "\u2248 SeaGreen");
}

TEST_F(ColorToolsTest, ContrastAgainstTheBackgroundChipFollowsTheShownColour)
{
    TfrmMain& w = startWithPalette();
    TColorTools& tools = w.ColorTools();
    QMenu* menu = tools.MenuFor(chip(2));
    action(menu, "actContrastBackground")->trigger();
    delete menu;
    ASSERT_EQ(tools.BackgroundChip(), chip(2));
    TContrastView* view = tools.ContrastView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(w.isActiveWindow()) << "the display never takes the keys";
    // Looks the label up on each call, so it returns the text as it is then, after any typing or
    // tick.
    const auto text = [view](const char* name) { return view->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("lblContrastBackground"), "chip 2, #FFFFFF White");
    EXPECT_EQ(text("lblContrastText"), "#2E8B57 SeaGreen");

    // the WCAG definition's known pairs, typed into the held chip
    const struct {
        // Black on white gives 1.05 / 0.05 = 21. 777777 sits just under the 4.5 needed for normal
        // text but over the 3 for large text, so it separates the two verdicts.
        const char* rrggbb;
        const char* ratio;
        bool aaNormal, aaLarge;
        const char* apca;
    } cases[] = {
        { "000000", "21.00:1", true, true, "Lc 106.0" },
        { "777777", "4.48:1", false, true, "Lc 71.1" },
        { "FFFFFF", "1.00:1", false, false, "Lc 0.0" },
    };
    for (const auto& c : cases) {
        enterInto(edit("txtRGB"), c.rrggbb);
        EXPECT_EQ(text("lblContrastRatio"), c.ratio) << c.rrggbb;
        // The label is rich text, so the verdict is matched together with its colour markup.
        // Comparing with the flag also makes the false rows demand that the match is absent.
        EXPECT_EQ(text("lblContrastNormal").contains("AA <span style=\"color:#006400\">pass"), c.aaNormal)
            << c.rrggbb;
        EXPECT_EQ(text("lblContrastLarge").contains("AA <span style=\"color:#006400\">pass"), c.aaLarge)
            << c.rrggbb;
        EXPECT_EQ(text("lblContrastApca"), c.apca) << c.rrggbb;
    }

    // a free current chip: the live colour under the pointer, at every tick that changes it
    w.SelectChip(3);
    setScreenColor(rgb(0x000000));
    // The pointer moves along with each new colour, so the tick has a new place to read.
    movePointer(510, 400);
    tick();
    EXPECT_EQ(text("lblContrastRatio"), "21.00:1");
    setScreenColor(rgb(0x767676));
    movePointer(520, 400);
    tick();
    EXPECT_EQ(text("lblContrastRatio"), "4.54:1");
    // No exact name here: each channel is 10 away from Gray (808080) and 13 away from DimGray
    // (696969).
    EXPECT_EQ(text("lblContrastText"), "#767676 \u2248 Gray");

    // the chip's menu unmarks it; closing the display does too
    menu = tools.MenuFor(chip(2));
    EXPECT_TRUE(action(menu, "actContrastBackground")->isChecked());
    action(menu, "actContrastBackground")->trigger();
    delete menu;
    EXPECT_EQ(tools.BackgroundChip(), nullptr);
    EXPECT_FALSE(view->isVisible());
    // The same view comes back, so the pointer taken earlier stays good after the display was
    // hidden.
    tools.SetBackgroundChip(chip(1));
    EXPECT_TRUE(view->isVisible());
    view->close();
    EXPECT_EQ(tools.BackgroundChip(), nullptr);
}
