// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The global grab key of Tintwise.ini, through a fake of the desktop-wide keys.
#include "tests/support/window_fixture.h"

#include "platform/globalkey.h"

#include <QWindowStateChangeEvent>

#include <unistd.h>

namespace
{

// A key press is a byte in a pipe, as a key event is data on the X connection.
class FakeGlobalKey : public GlobalKeySource
{
public:
    FakeGlobalKey()
    {
        if (pipe(fds_) != 0)
            ADD_FAILURE() << "no pipe";
    }
    ~FakeGlobalKey() override
    {
        close(fds_[0]);
        close(fds_[1]);
    }
    GrabResult Grab(const std::string& key) override
    {
        grabbed.push_back(key);
        return answer;
    }
    int Fd() const override { return fds_[0]; }
    int TakePresses() override
    {
        char buffer[64];
        const ssize_t n = read(fds_[0], buffer, sizeof buffer);
        return n > 0 ? static_cast<int>(n) : 0;
    }
    void Press() { ASSERT_EQ(write(fds_[1], "k", 1), 1); }

    GrabResult answer = GrabResult::Grabbed;
    std::vector<std::string> grabbed;

private:
    int fds_[2] = { -1, -1 };
};

class GlobalKeyTest : public WindowTest
{
protected:
    void SetUp() override
    {
        writeFile("palettes.xml", "<Palettes><Palette name=\"Mine\"></Palette></Palettes>");
        writeFile("Tintwise.ini", "[GlobalKeys]\r\nGrab= Ctrl+Alt+G \r\n\r\n");
        setScreenColor(rgb(0x20A050));
    }
    // Lets the window's event loop see what came on the keys' descriptor.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    FakeGlobalKey keys;
};

} // namespace

TEST_F(GlobalKeyTest, TheKeyGrabsAndReleasesWhileAnotherWindowIsActive)
{
    TfrmMain& w = start(); // never shown, so never the active window
    EXPECT_EQ(w.GlobalGrabKey(), "Ctrl+Alt+G");
    w.UseGlobalKey(keys);
    EXPECT_EQ(keys.grabbed, std::vector<std::string> { "Ctrl+Alt+G" });
    ASSERT_TRUE(w.GlobalKeyActive());
    EXPECT_EQ(w.lblCtrlH->text(), "Ctrl+Alt+G grabs a Color from any window, F1, F2.. select chips");
    tick();
    EXPECT_EQ(w.lblCtrlH->text(), "Ctrl+Alt+G grabs a Color from any window, F1, F2.. select chips");

    keys.Press();
    settle();
    EXPECT_EQ(chip(1)->Tag, 1);
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"Mine\"><Color COLOR=\"#20A050\"></Color></Palette></Palettes>");
    keys.Press();
    settle();
    EXPECT_EQ(chip(1)->Tag, 0);
    EXPECT_EQ(readFile("palettes.xml"), "<Palettes><Palette name=\"Mine\"></Palette></Palettes>");
    EXPECT_TRUE(errors.empty());

    // the writer keeps the key's section as the user wrote it
    close();
    const QByteArray ini = readFile("Tintwise.ini");
    EXPECT_TRUE(ini.startsWith("[GlobalKeys]\r\nGrab= Ctrl+Alt+G \r\n\r\n[Options]\r\n"))
        << ini.toStdString();
}

// Minimised, the loop stops: the key must still read the screen as it is now, and the window's
// minimised name stays the plain one.
TEST_F(GlobalKeyTest, WhileMinimisedTheKeyGrabsTheScreenOfNowAndTheNameStaysPlain)
{
    TfrmMain& w = startShown();
    w.UseGlobalKey(keys);
    tick();
    w.setWindowState(Qt::WindowMinimized);
    QWindowStateChangeEvent toMinimized(Qt::WindowNoState);
    QApplication::sendEvent(&w, &toMinimized);
    ASSERT_FALSE(w.Tracking());
    EXPECT_EQ(iconText(), "Tintwise");

    setScreenColor(rgb(0xFF00FF));
    keys.Press();
    settle();
    EXPECT_EQ(chip(1)->Tag, 1);
    EXPECT_EQ(chip(1)->Color(), rgb(0xFF00FF));
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"Mine\"><Color COLOR=\"#FF00FF\"></Color></Palette></Palettes>");
    EXPECT_EQ(iconText(), "Tintwise");
}

TEST_F(GlobalKeyTest, AKeyAnotherProgramHoldsIsReportedOnceAndLeavesTheHintLine)
{
    keys.answer = GlobalKeySource::GrabResult::Taken;
    TfrmMain& w = start();
    w.UseGlobalKey(keys);
    settle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Another program holds Ctrl+Alt+G")) << errors[0].toStdString();
    EXPECT_FALSE(w.GlobalKeyActive());
    tick();
    EXPECT_EQ(w.lblCtrlH->text(), "Select the Tintwise window to start grabbing colors");
    keys.Press();
    settle();
    EXPECT_EQ(chip(1)->Tag, 0) << "a key that was not taken does nothing";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GlobalKeyTest, ALongKeyNameStillFitsTheHintLine)
{
    writeFile("Tintwise.ini", "[GlobalKeys]\r\nGrab=Ctrl+Shift+Alt+Super+PageDown\r\n");
    TfrmMain& w = start();
    w.UseGlobalKey(keys);
    EXPECT_TRUE(w.lblCtrlH->text().startsWith("Ctrl+Shift+Alt+Super+PageDown grabs a Color"))
        << w.lblCtrlH->text().toStdString();
    EXPECT_LE(w.lblCtrlH->fontMetrics().horizontalAdvance(w.lblCtrlH->text()), w.lblCtrlH->width());
}

TEST_F(GlobalKeyTest, OffUnlessTheFileNamesAKey)
{
    writeFile("Tintwise.ini", "[Options]\r\nX=10\r\n");
    TfrmMain& w = start();
    EXPECT_EQ(w.GlobalGrabKey(), "");
    w.UseGlobalKey(keys);
    EXPECT_TRUE(keys.grabbed.empty()) << "no other program loses a key";
    EXPECT_FALSE(w.GlobalKeyActive());
}
