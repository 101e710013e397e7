// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The window at its design size, start-up, and the tracking loop.
#include "tests/main/formtable.h"
#include "tests/support/window_fixture.h"

#include <QElapsedTimer>
#include <QWindowStateChangeEvent>

namespace
{

TEST_F(WindowTest, EveryControlSitsWhereTheFormPutsIt)
{
    TfrmMain& w = start();
    EXPECT_EQ(w.OuterWidth(), 284);
    EXPECT_EQ(w.OuterHeight(), 463);
    EXPECT_EQ(w.windowTitle(), "Tintwise");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    for (const auto& row : kFormTable) {
        const QWidget* c = find<QWidget>(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parentWidget()->objectName(), row.parent) << row.name;
        EXPECT_EQ(c->geometry(), QRect(row.x, row.y, row.width, row.height)) << row.name;
    }

    // the edits hold at most what the readout can show
    for (const auto& [name, length] : std::initializer_list<std::pair<const char*, int>> {
             { "txtR", 2 }, { "txtDecR", 3 }, { "txtRGB", 6 }, { "txtDecRGB", 8 }, { "txtHue", 3 } })
        EXPECT_EQ(edit(name)->maxLength(), length) << name;

    // magnification list: "10" selected, as the magnifier starts
    EXPECT_EQ(w.cboMagnification->count(), 12);
    EXPECT_EQ(w.cboMagnification->currentText(), "10");
    EXPECT_EQ(w.pntMagnify->Magnification(), 10);
    EXPECT_TRUE(w.pntMagnify->HiLite());
    EXPECT_EQ(w.pntMagnify->HiLiteColor(), clMaroon);
    EXPECT_FALSE(w.pntMagnify->Grid());
    EXPECT_EQ(w.txtHiLite->Color(), clMaroon);
    EXPECT_EQ(w.txtGrid->Color(), clNavy);
    EXPECT_TRUE(w.chkHiLite->isChecked());
    EXPECT_FALSE(w.chkGrid->isChecked());
    EXPECT_FALSE(w.cmdSnap->isEnabled());
    EXPECT_FALSE(w.lblWebSafe->isVisibleTo(&w));
}

TEST_F(WindowTest, WithNoFilesThePlaceholderTakesTheLiveColour)
{
    TfrmMain& w = start();
    EXPECT_EQ(w.CurrentChip, w.txtToken);
    ASSERT_EQ(w.cboPalettes->count(), 1);
    EXPECT_EQ(w.cboPalettes->currentText(), "Error loading Palettes.xml");
    EXPECT_EQ(w.pos(), QPoint(200, 150));

    setScreenColor(rgb(0x336699));
    movePointer(10, 10);
    tick();
    EXPECT_EQ(title(), "Tintwise - 336699");
    EXPECT_EQ(iconText(), "Tintwise - 336699");
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(chip(n)->Color(), clWhite) << n;
    EXPECT_EQ(w.txtToken->Color(), rgb(0x336699));
    EXPECT_EQ(chip(1)->BorderStyle(), TStaticText::Border::Single);
}

// The screen changes under a pointer that does not move (a window maps, a page scrolls, a video
// plays): the readouts follow at the next tick, and a resting loop shows it as soon as the screen
// reports it, without waking to the full pace; a screen that cannot report changes is read at
// every tick instead. Choosing "50" regrids and re-reads at once.
TEST_F(WindowTest, AStillPointerFollowsTheScreenUnderIt)
{
    for (const bool reports : { true, false }) {
        SCOPED_TRACE(reports ? "reported" : "read at every tick");
        FakeScreen shown(1000, 800);
        shown.SetChangeReports(reports);
        shown.ReportMotion();
        shown.MovePointer({ 500, 400 });
        window = std::make_unique<TfrmMain>(shown, dir.path(), services(), &output);
        TfrmMain& w = *window;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        tick();
        shown.Fill([](std::int32_t, std::int32_t) { return rgb(0x102030); });
        tick();
        EXPECT_EQ(title(), "Tintwise - 102030");
        EXPECT_EQ(w.txtRGB->text(), "102030");

        for (int i = 0; i <= 2 * TfrmMain::kTicksBeforeRest && !w.Resting(); ++i)
            tick();
        ASSERT_TRUE(w.Resting());
        // a screen that reports motion and changes leaves the slow tick to find a pointer a
        // program moved; one that cannot report changes has them found by the slow tick
        EXPECT_EQ(w.timTintwise.interval(), reports ? TfrmMain::kReportedRestTickMs : TfrmMain::kRestTickMs);
        shown.SetPixel(500, 400, rgb(0x405060));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.txtRGB->text() == "405060"; }, 1000));
        EXPECT_TRUE(w.Resting());
        EXPECT_EQ(w.pntMagnify->CurColor(), rgb(0x405060));

        const int reads = shown.BlockReads();
        w.cboMagnification->setCurrentIndex(11);
        emit w.cboMagnification->activated(11);
        EXPECT_EQ(w.pntMagnify->Magnification(), 50);
        EXPECT_EQ(w.pntMagnify->MaxCol(), 5);
        EXPECT_EQ(w.pntMagnify->MaxRow(), 2);
        EXPECT_EQ(shown.BlockReads(), reads + 1);
        EXPECT_EQ(w.focusWidget(), w.txtColor[0]);
        window.reset();
    }
}

TEST_F(WindowTest, HiLiteAndGridSwitchesAndColours)
{
    TfrmMain& w = start();
    QTest::mouseClick(w.chkGrid, Qt::LeftButton);
    EXPECT_TRUE(w.pntMagnify->Grid());
    QTest::mouseClick(w.chkHiLite, Qt::LeftButton);
    EXPECT_FALSE(w.pntMagnify->HiLite());

    // cancelling the colour dialog changes nothing; confirming, even the same colour, re-reads
    int reads = screen.BlockReads();
    colorAnswer.reset();
    QTest::mouseClick(w.txtHiLite, Qt::LeftButton);
    ASSERT_EQ(colorDialogInitials.size(), 1u);
    EXPECT_EQ(colorDialogInitials[0], clMaroon);
    EXPECT_EQ(w.pntMagnify->HiLiteColor(), clMaroon);
    EXPECT_EQ(screen.BlockReads(), reads);

    colorAnswer = clMaroon;
    QTest::mouseClick(w.txtHiLite, Qt::LeftButton);
    EXPECT_EQ(screen.BlockReads(), reads + 1);

    colorAnswer = rgb(0x00FF00);
    QTest::mouseClick(w.txtGrid, Qt::LeftButton);
    EXPECT_EQ(w.pntMagnify->GridColor(), rgb(0x00FF00));
    EXPECT_EQ(w.txtGrid->Color(), rgb(0x00FF00));
}

TEST_F(WindowTest, HintLineFollowsTheActiveState)
{
    TfrmMain& w = startShown();
    tick();
    EXPECT_EQ(w.lblCtrlH->text(), "Use Ctrl+G to grab a Color, keys F1, F2.. select color chips");
    EXPECT_FALSE(w.lblCtrlH->font().underline());
    EXPECT_EQ(w.lblCtrlH->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    tick();
    EXPECT_EQ(w.lblCtrlH->text(), "Select the Tintwise window to start grabbing colors");
    EXPECT_TRUE(w.lblCtrlH->font().underline());
    EXPECT_EQ(w.lblCtrlH->palette().color(QPalette::WindowText), QColor(128, 0, 0));
}

// While the colour changes on every tick the readouts follow each tick, but the names are written
// at most once an interval (each write makes the window manager redraw the title bar); a colour
// that holds for the settling time is written at once, so the resting colour shows. Minimising
// names the window at once, and no late write of a colour undoes that.
TEST_F(WindowTest, TheCaptionFollowsAMovingColourAtItsIntervalAndTheRestingOneAtOnce)
{
    TfrmMain& w = start();
    struct TitleWrites : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::WindowTitleChange;
            return false;
        }
    } writes;
    w.installEventFilter(&writes);
    QElapsedTimer clock;
    clock.start();
    int x = 100;
    int pauses = 0; // a loaded machine may hold a tick back past the settling time
    qint64 lastTick = 0;
    while (clock.elapsed() < 600) {
        movePointer(++x, 300);
        tick();
        const qint64 now = clock.elapsed();
        pauses += now - lastTick >= TWindowCaption::kSettleMs;
        lastTick = now;
        const std::uint32_t c = screen.Pixel(x, 300);
        ASSERT_EQ(w.txtRGB->text(),
            QString::asprintf("%02X%02X%02X", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu));
        QTest::qWait(5);
    }
    const int elapsed = static_cast<int>(clock.elapsed());
    EXPECT_LE(writes.count, elapsed / TWindowCaption::kIntervalMs + 1 + pauses);
    EXPECT_GE(writes.count, 2);

    // at rest the last colour is written once it has held for the settling time
    const QString last = QStringLiteral("Tintwise - ") + w.txtRGB->text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowTitle() == last; }, 1000));
    EXPECT_EQ(iconText(), last);
    // the first change after a quiet interval is written at once
    QTest::qWait(TWindowCaption::kIntervalMs);
    movePointer(++x, 300);
    tick();
    EXPECT_FALSE(w.Caption().Pending());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tintwise - ") + w.txtRGB->text());

    movePointer(++x, 300);
    tick();
    ASSERT_TRUE(w.Caption().Pending());
    w.setWindowState(Qt::WindowMinimized);
    QWindowStateChangeEvent toMinimized(Qt::WindowNoState);
    QApplication::sendEvent(&w, &toMinimized);
    EXPECT_EQ(w.windowIconText(), "Tintwise");
    QTest::qWait(2 * TWindowCaption::kIntervalMs);
    EXPECT_EQ(w.windowIconText(), "Tintwise");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tintwise - ") + w.txtRGB->text());
    w.removeEventFilter(&writes);
}

TEST_F(WindowTest, MinimisingPausesTheLoopAndRestoringResumesIt)
{
    TfrmMain& w = start();
    tick();
    ASSERT_TRUE(w.Tracking());
    w.setWindowState(Qt::WindowMinimized);
    QWindowStateChangeEvent toMinimized(Qt::WindowNoState);
    QApplication::sendEvent(&w, &toMinimized);
    EXPECT_FALSE(w.Tracking());
    EXPECT_EQ(iconText(), "Tintwise");

    w.setWindowState(Qt::WindowNoState);
    QWindowStateChangeEvent toRestored(Qt::WindowMinimized);
    QApplication::sendEvent(&w, &toRestored);
    EXPECT_TRUE(w.Tracking());
}

TEST_F(WindowTest, ARefusedPointerStopsTheLoopWithAMessage)
{
    TfrmMain& w = start();
    screen.SetPointerRefused(true);
    tick();
    EXPECT_FALSE(w.Tracking());
    ASSERT_EQ(errors.size(), 1u);
}

// A connection that is gone for good, found by a tick or by the motion descriptor of a resting
// loop (which then reads as ready for ever): one message, the options written as at a close, an
// exit code of 1, and no further wake-ups.
TEST_F(WindowTest, ALostScreenIsToldOnceAndEndsTheProgramAfterWritingItsOptions)
{
    for (const bool resting : { false, true }) {
        SCOPED_TRACE(resting ? "resting" : "ticking");
        FakeScreen going(1000, 800);
        going.ReportMotion();
        std::vector<int> quits;
        window = std::make_unique<TfrmMain>(going, dir.path(), [&] {
            TDesktopServices s = services();
            s.Quit = [&quits](int code) { quits.push_back(code); };
            return s;
        }());
        TfrmMain& w = *window;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (int i = 0; resting && i <= 2 * TfrmMain::kTicksBeforeRest && !w.Resting(); ++i)
            tick();
        ASSERT_EQ(w.Resting(), resting);
        QFile::remove(path("Tintwise.ini"));
        errors.clear();

        going.Lose();
        const int takes = going.MotionTakes();
        QTest::qWait(resting ? 250 : 50);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(quits, std::vector<int> { 1 });
        EXPECT_TRUE(exists("Tintwise.ini"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Tracking());
        EXPECT_LE(going.MotionTakes() - takes, 2);
        window.reset();
    }
}

// A screen lost at any point while the window is made (the X server died just after the start)
// ends its construction with the exception the program's start catches for its clean exit, and
// leaves nothing behind for the exit to touch (the sanitizers watch that).
TEST_F(WindowTest, AScreenLostWhileTheWindowIsMadeEndsItsConstruction)
{
    writeFile("palettes.xml", "<P><Palette name=\"A\"></Palette></P>"); // read from as well
    const auto make = [this](int reads) {
        FakeScreen going(1000, 800);
        going.LoseAfter(reads);
        try {
            TfrmMain w(going, dir.path(), services());
            return true;
        } catch (const EPointerError&) {
            return false;
        }
    };
    int reads = 0;
    while (reads < 100 && !make(reads))
        ++reads;
    ASSERT_LT(reads, 100);
    ASSERT_GT(reads, 0);
    EXPECT_FALSE(make(reads - 1)); // the latest point of failure is the last word before the exit
}

} // namespace

namespace
{

// A resting pointer changes nothing the window shows: after a second without motion or input
// the loop slows down, and motion or input brings the full pace back at once.
TEST_F(WindowTest, TheLoopRestsWhileNothingMovesAndWakesOnMotionOrInput)
{
    TfrmMain& w = start();
    for (int i = 0; i < TfrmMain::kTicksBeforeRest; ++i) {
        ASSERT_FALSE(w.Resting()) << i;
        tick();
    }
    EXPECT_TRUE(w.Resting());
    EXPECT_EQ(w.timTintwise.interval(), TfrmMain::kRestTickMs);

    const int reads = screen.BlockReads();
    movePointer(501, 400); // a program moved the pointer: the next slow tick finds it
    tick();
    EXPECT_FALSE(w.Resting());
    EXPECT_EQ(w.timTintwise.interval(), TfrmMain::kTickMs);
    EXPECT_EQ(screen.BlockReads(), reads + 1);

    const auto tickUntilResting = [&] {
        for (int i = 0; i <= TfrmMain::kTicksBeforeRest && !w.Resting(); ++i)
            tick();
    };
    tickUntilResting();
    ASSERT_TRUE(w.Resting());
    QTest::keyClick(chip(1), Qt::Key_A); // input to the window wakes the loop before any tick
    EXPECT_FALSE(w.Resting());
    EXPECT_EQ(w.timTintwise.interval(), TfrmMain::kTickMs);
    EXPECT_TRUE(w.Tracking());

    // typing into a field of a free chip keeps the loop awake, so the next tick puts the text back
    tickUntilResting();
    ASSERT_TRUE(w.Resting());
    TEdit* field = edit("txtRGB");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(w.Resting());
    tick();
    EXPECT_EQ(field->text().size(), 6);
}

} // namespace

namespace
{

// Counts the paints of every widget while it lives.
class PaintCounter : public QObject
{
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(watched->objectName());
        return false;
    }
    QStringList painted;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// An idle tick reaches no widget: no text, colour, font or caption is written again, so nothing
// repaints, neither with a free chip following the pointer nor with a held one.
TEST_F(WindowTest, AnIdleTickRepaintsNothing)
{
    writeFile("palettes.xml", "<P><Palette name=\"A\"></Palette></P>");
    TfrmMain& w = startShown();
    for (bool held : { false, true }) {
        SCOPED_TRACE(held ? "held" : "free");
        if (held)
            press(Qt::Key_G, Qt::ControlModifier);
        movePointer(600, 300 + (held ? 1 : 0));
        tick();
        settle();
        PaintCounter counter;
        for (int i = 0; i < 20; ++i) {
            tick();
            settle();
        }
        EXPECT_EQ(counter.painted, QStringList()) << w.windowTitle().toStdString();
    }
    // a moving pointer repaints the view and the readouts
    PaintCounter counter;
    movePointer(601, 301);
    tick();
    settle();
    EXPECT_TRUE(counter.painted.contains("pntMagnify"));
}

} // namespace
