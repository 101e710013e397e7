// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/sourcechoice.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Checks the choice of Qt platform and screen source from known display facts, and two probes of
// the running desktop. The choice is tested as a plain table with no display needed. Each probe
// test makes its own directory under /tmp, points XDG_RUNTIME_DIR at it and changes what lies
// there between calls. The order of steps therefore matters, and a probe has to look afresh each
// time rather than remember its first answer.
struct Case {
    const char* what;
    DisplayFacts facts;
    bool start;
    const char* platform;
    ScreenKind screen;
};

} // namespace

TEST(PlanStart, ChoosesTheWindowsPlatformAndTheScreen)
{
    // The facts read in order: X is there, X shows the whole screen, Wayland is there, the
    // platform asked for, and the extension, which counts as off when left out. Wayland with
    // XWayland gives xcb with the portal; turning on the extension alone makes that wayland.
    const Case cases[] = {
        { "X server", { true, true, false, "" }, true, "xcb", ScreenKind::X11 },
        { "Wayland with XWayland", { true, false, true, "" }, true, "xcb", ScreenKind::Portal },
        { "rootless XWayland alone", { true, false, false, "" }, true, "xcb", ScreenKind::Portal },
        { "Wayland without X", { false, false, true, "" }, true, "wayland", ScreenKind::Portal },
        { "Wayland asked for", { true, false, true, "wayland" }, true, "wayland", ScreenKind::Portal },
        { "X asked with arguments", { true, true, true, "xcb:foo=1" }, true, "xcb:foo=1", ScreenKind::X11 },
        { "a rootful X inside Wayland", { true, true, true, "" }, true, "xcb", ScreenKind::X11 },
        { "nothing at all", { false, false, false, "" }, false, "", ScreenKind::None },
        { "X asked, none there", { false, false, true, "xcb" }, false, "", ScreenKind::None },
        { "Wayland asked, none there", { true, true, false, "wayland" }, false, "", ScreenKind::None },
        { "offscreen", { false, false, false, "offscreen" }, true, "offscreen", ScreenKind::None },
        // the shell's extension keeps a Wayland window above: XWayland's frames cost the most
        { "GNOME with the extension", { true, false, true, "", true }, true, "wayland", ScreenKind::Portal },
        { "the extension, X asked for", { true, false, true, "xcb", true }, true, "xcb", ScreenKind::Portal },
        { "the extension, no Wayland", { true, true, false, "", true }, true, "xcb", ScreenKind::X11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StartPlan plan = PlanStart(c.facts);
        EXPECT_EQ(plan.start, c.start);
        // A refused start must explain itself; its platform and screen are not compared.
        if (!c.start) {
            EXPECT_FALSE(plan.message.empty());
            continue;
        }
        EXPECT_EQ(plan.platform, c.platform);
        EXPECT_EQ(plan.screen, c.screen);
    }
}

// The extension's file names a shell that runs; a file a gone shell left, or a damaged one, says
// nothing.
TEST(ShellExtensionOn, ReadsTheExtensionsFile)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tintwise-ext.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const std::string file = dir + "/org.tintwise.Tintwise.Pixels";
    EXPECT_FALSE(ShellExtensionOn());
    // Each call replaces the whole file, and closing it flushes the text before the next check.
    const auto write = [&](const std::string& text) {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    write(std::to_string(getpid()) + "\n");
    EXPECT_TRUE(ShellExtensionOn());
    // Zero parses, yet must not pass: to kill(), pid 0 means the caller's own process group, which
    // exists.
    write("0\n");
    EXPECT_FALSE(ShellExtensionOn());
    write("not a number");
    EXPECT_FALSE(ShellExtensionOn());
    write("2147483646\n"); // no such process
    EXPECT_FALSE(ShellExtensionOn());
    std::remove(file.c_str());
    rmdir(dir.c_str());
    unsetenv("XDG_RUNTIME_DIR");
}

// A compositor answers on its socket; a stale socket file, or none, is no compositor.
TEST(WaylandAnswers, ConnectsAsAClientWould)
{
    char pattern[] = "/tmp/tintwise-wl.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-x", 1);
    EXPECT_FALSE(WaylandAnswers());

    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = dir + "/wayland-x";
    // The path has 33 characters and fits sun_path, which holds 108 bytes on Linux.
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_FALSE(WaylandAnswers()); // bound, not listening: what a crashed compositor leaves
    // No accept is needed: a connection succeeds once it is queued, and the backlog has room for
    // both checks below.
    ASSERT_EQ(listen(fd, 4), 0);
    EXPECT_TRUE(WaylandAnswers());
    setenv("WAYLAND_DISPLAY", path.c_str(), 1); // a path
    EXPECT_TRUE(WaylandAnswers());
    // The socket still listens as wayland-x, so finding it now would mean the default name was not
    // used.
    unsetenv("WAYLAND_DISPLAY"); // wayland-0
    EXPECT_FALSE(WaylandAnswers());
    close(fd);
    // Closing a bound socket leaves its file, and rmdir needs an empty directory.
    unlink(path.c_str());
    rmdir(dir.c_str());
}
