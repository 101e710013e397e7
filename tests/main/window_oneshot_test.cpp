// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Where the screen cannot be read live: the magnifier says so, and Ctrl+G asks the desktop's
// picker for one colour, which goes into the current chip as a grab would.
#include "magnifier/magnifier.h"
#include "tests/support/window_fixture.h"

namespace
{

class OneShotTest : public WindowTest
{
protected:
    TfrmMain& startOneShot()
    {
        writeFile("palettes.xml", "<Palettes><Palette name=\"P\"></Palette></Palettes>");
        TDesktopServices s = services();
        s.PickScreenColor = [this](QWidget*, TDesktopServices::PickDone done) {
            ++picks;
            pending = std::move(done);
        };
        window = std::make_unique<TfrmMain>(screen, dir.path(), s);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->SetLiveUnavailable(
            QStringLiteral("Live reading of the screen is not available on this desktop."));
        return *window;
    }
    // The desktop's picker answers the pick under way.
    void answer(std::optional<std::uint32_t> color, const QString& error = QString())
    {
        ASSERT_TRUE(pending);
        auto done = std::move(pending);
        pending = nullptr;
        done(color, error);
    }
    int picks = 0;
    TDesktopServices::PickDone pending;
};

TEST_F(OneShotTest, CtrlGPicksOneColourIntoTheCurrentChip)
{
    TfrmMain& w = startOneShot();
    EXPECT_EQ(w.pntMagnify->Notice(),
        QStringLiteral("Live reading of the screen is not available on this desktop."));
    const int reads = screen.BlockReads();
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(screen.BlockReads(), reads); // nothing is read while the notice shows
    const QImage view = w.pntMagnify->grab().toImage();
    int dark = 0; // the notice's letters on the silver ground
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            dark += qGray(view.pixel(x, y)) < 64;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(view.pixel(1, 1), qRgb(0xC0, 0xC0, 0xC0));

    press(Qt::Key_F3);
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(chip(3)->Caption(), ""); // nothing until the picker answers
    press(Qt::Key_G, Qt::ControlModifier); // a second Ctrl+G while the picker is up asks nothing more
    EXPECT_EQ(picks, 1);
    answer(rgb(0x12A0FE));
    EXPECT_EQ(chip(3)->Caption(), "Grab");
    EXPECT_EQ(chip(3)->Color(), rgb(0x12A0FE));
    EXPECT_EQ(title(), "Tintwise - 12A0FE");
    EXPECT_EQ(edit("txtRGB")->text(), "12A0FE");
    EXPECT_TRUE(readFile("palettes.xml").contains("#12A0FE")) << readFile("palettes.xml").toStdString();

    // Ctrl+G on the held chip releases it, as always, without asking the picker
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(chip(3)->Caption(), "");
    EXPECT_FALSE(readFile("palettes.xml").contains("#12A0FE"));
}

// A cancelled pick changes nothing; a failed one says why; a pick that comes back after the
// user chose another chip is dropped.
TEST_F(OneShotTest, CancelFailureAndALatePick)
{
    startOneShot();
    press(Qt::Key_F2);
    const QByteArray before = readFile("palettes.xml");
    press(Qt::Key_G, Qt::ControlModifier);
    answer(std::nullopt);
    EXPECT_EQ(chip(2)->Caption(), "");
    EXPECT_EQ(readFile("palettes.xml"), before);
    EXPECT_TRUE(errors.empty());

    press(Qt::Key_G, Qt::ControlModifier);
    answer(std::nullopt, QStringLiteral("the desktop offers no colour picker"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("the desktop offers no colour picker"));

    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(picks, 3);
    press(Qt::Key_F4);
    answer(rgb(0x00FF00));
    EXPECT_EQ(chip(2)->Caption(), "");
    EXPECT_EQ(chip(4)->Caption(), "");
    EXPECT_EQ(readFile("palettes.xml"), before);
}

// A picking mode (the overlay of wlroots desktops) reads the screen live until the pick: the
// notice makes way meanwhile, the readouts follow the probe, and the pick goes into whichever
// chip is current when it comes, held or not; a cancel changes nothing.
TEST_F(OneShotTest, APickingModeTracksLiveUntilThePick)
{
    TfrmMain& w = startOneShot();
    const QString notice = w.pntMagnify->Notice();
    screen.SetPixel(40, 30, 0x2233EE);
    screen.SetPointerPos({ 40, 30 });
    press(Qt::Key_F2);
    const QByteArray before = readFile("palettes.xml");
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(picks, 1);
    w.SetPickingLive(true);
    EXPECT_TRUE(w.pntMagnify->Notice().isEmpty());
    EXPECT_FALSE(w.LiveUnavailable());
    EXPECT_EQ(w.lblCtrlH->text(), QStringLiteral("Click, Return or Ctrl+G grabs the Color, Escape ends"));
    tick();
    EXPECT_EQ(title(), "Tintwise - EE3322");
    EXPECT_EQ(edit("txtRGB")->text(), "EE3322");
    // the cancel: nothing grabbed, nothing written, the notice back
    answer(std::nullopt);
    w.SetPickingLive(false);
    EXPECT_EQ(w.pntMagnify->Notice(), notice);
    EXPECT_TRUE(w.LiveUnavailable());
    EXPECT_EQ(chip(2)->Caption(), "");
    EXPECT_EQ(readFile("palettes.xml"), before);

    // F4 meanwhile (the overlay passes the function keys on): the pick goes there
    press(Qt::Key_G, Qt::ControlModifier);
    w.SetPickingLive(true);
    press(Qt::Key_F4);
    answer(rgb(0xEE3322));
    w.SetPickingLive(false);
    EXPECT_EQ(chip(4)->Caption(), "Grab");
    EXPECT_EQ(chip(4)->Color(), rgb(0xEE3322));
    EXPECT_EQ(chip(2)->Caption(), "");
    EXPECT_TRUE(readFile("palettes.xml").contains("#EE3322"));
    EXPECT_EQ(w.pntMagnify->Notice(), notice);

    // a held chip made current meanwhile takes the new colour and stays held
    press(Qt::Key_F5);
    press(Qt::Key_G, Qt::ControlModifier);
    w.SetPickingLive(true);
    press(Qt::Key_F4);
    answer(rgb(0x10FF20));
    w.SetPickingLive(false);
    EXPECT_EQ(chip(4)->Caption(), "Grab");
    EXPECT_EQ(chip(4)->Color(), rgb(0x10FF20));
    EXPECT_FALSE(readFile("palettes.xml").contains("#EE3322"));
    EXPECT_TRUE(readFile("palettes.xml").contains("#10FF20"));
    EXPECT_TRUE(errors.empty());
}

} // namespace
