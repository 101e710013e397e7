// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// What a screen reader learns of the window: a name for every control, names that follow the
// colours and chips, and the tools that keep names told of changes without a word on every tick.
#include "main/accessiblenames.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>

namespace
{

QString nameOf(QObject* object)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// An assistive tool that listens, as the toolkit tells the window of one.
class Listening
{
public:
    Listening() { QAccessible::setActive(true); }
    ~Listening() { QAccessible::setActive(false); }
};

class AccessibilityTest : public WindowTest
{
};

TEST_F(AccessibilityTest, EveryControlOfTheWindowHasANameAndTheFieldsSayWhatTheyHold)
{
    TfrmMain& w = startShown();
    QStringList unnamed;
    for (QWidget* control : w.findChildren<QWidget*>()) {
        // the drop-down lists' own parts are named by their boxes
        if (qobject_cast<QComboBox*>(control->parentWidget())
            || control->inherits("QComboBoxPrivateContainer") || !control->window()->isAncestorOf(control)
            || control->window() != &w)
            continue;
        if (nameOf(control).trimmed().isEmpty())
            unnamed << control->objectName() + QLatin1Char(' ')
                    + QString::fromLatin1(control->metaObject()->className());
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();

    const struct {
        QWidget* control;
        const char* name;
        QAccessible::Role role;
    } cases[] = {
        { w.txtR, "Red, hexadecimal", QAccessible::EditableText },
        { w.txtDecRGB, "Color, decimal", QAccessible::EditableText },
        { w.txtLightness, "Lightness, percent", QAccessible::EditableText },
        { w.cmdCopy, "Copy hexadecimal", QAccessible::Button },
        { w.imgToggleColor, "Color panel, open", QAccessible::Button },
        { w.grpMagnify, "Magnify", QAccessible::Grouping },
        { w.txtHiLite, "Hi-Lite color, 800000", QAccessible::Button },
        { w.statusBar, "https://tintwise.org", QAccessible::Link },
        { w.lblHueUnit, "degrees", QAccessible::StaticText },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameOf(c.control), QString::fromLatin1(c.name)) << c.name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.control)->role(), c.role) << c.name;
    }
}

TEST_F(AccessibilityTest, AChipsNameFollowsItsColourGrabAndPlace)
{
    setScreenColor(rgb(0x336699));
    TfrmMain& w = startShown();
    EXPECT_EQ(nameOf(w.txtToken), QStringLiteral("No chip selected")); // no palette file: no chip yet
    press(Qt::Key_F1);
    tick();
    EXPECT_EQ(nameOf(chip(1)), QStringLiteral("Chip 1, 336699, current"));
    EXPECT_EQ(nameOf(chip(2)), QStringLiteral("Chip 2, free"));
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(nameOf(chip(1)), QStringLiteral("Chip 1, 336699, held, current"));
    setScreenColor(rgb(0xCC9966));
    press(Qt::Key_F2);
    tick();
    EXPECT_EQ(nameOf(chip(1)), QStringLiteral("Chip 1, 336699, held"));
    EXPECT_EQ(nameOf(chip(2)), QStringLiteral("Chip 2, CC9966, current"));
    EXPECT_EQ(nameOf(w.txtColorCurrent), QStringLiteral("Shown color, CC9966"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chip(2))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(chip(1))->state().selected);

    // the toggle works through its action and says so
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(w.imgToggleChips);
    toggle->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.grpChips->height(), TfrmMain::kClosedPanelHeight);
    EXPECT_EQ(nameOf(w.imgToggleChips), QStringLiteral("Chips panel, closed"));
    EXPECT_TRUE(toggle->state().collapsed);
}

// While the pointer moves, a tool that listens is told only of the focused control (chip 1 follows
// the live colour); the others catch up when the pointer rests, and a grab is told at once.
TEST_F(AccessibilityTest, ListeningToolsAreToldOfTheFocusedControlOnATickAndOfTheRestAtRest)
{
    setScreenColor(rgb(0x336699));
    TfrmMain& w = startShown();
    press(Qt::Key_F1);
    ASSERT_EQ(QApplication::focusWidget(), chip(1));
    tick();
    const TAccessibleNames& names = w.AccessibleNames();
    const Listening listening;
    // a tool that starts to listen gets the fields' texts
    EXPECT_FALSE(w.txtR->Deferred());
    EXPECT_EQ(w.txtR->QLineEdit::text(), QStringLiteral("33"));

    setScreenColor(rgb(0x112233));
    movePointer(501, 400);
    tick();
    EXPECT_EQ(names.Told(chip(1)), QStringLiteral("Chip 1, 112233, current"));
    EXPECT_EQ(names.Told(w.txtColorCurrent), QString()); // not a word on a tick

    for (int i = 0; i <= TfrmMain::kTicksBeforeRest && !w.Resting(); ++i)
        tick();
    ASSERT_TRUE(w.Resting());
    EXPECT_EQ(names.Told(w.txtColorCurrent), QStringLiteral("Shown color, 112233"));
    EXPECT_EQ(names.Told(w.txtChipR), QStringLiteral("Red part, 110000"));

    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(names.Told(chip(1)), QStringLiteral("Chip 1, 112233, held, current"));
    w.TogglePanel(w.imgToggleColor, true);
    EXPECT_EQ(names.Told(w.imgToggleColor), QStringLiteral("Color panel, closed"));
}

// With nobody listening nothing is told and the fields keep their texts: the tick costs what it did.
TEST_F(AccessibilityTest, NothingIsToldWhileNobodyListens)
{
    TfrmMain& w = startShown();
    press(Qt::Key_F1);
    ASSERT_FALSE(w.AccessibleNames().Listening());
    for (int x = 0; x < 5; ++x) {
        movePointer(400 + x, 300);
        tick();
    }
    press(Qt::Key_G, Qt::ControlModifier);
    for (TStaticText* c : w.txtColor)
        EXPECT_EQ(w.AccessibleNames().Told(c), QString());
    EXPECT_TRUE(w.txtR->Deferred());
}

} // namespace
