// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/restoretoken.h"
#include "platform/portal/streamframes.h"
#include "platform/screensource.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// A frame w x h at origin whose pixel (x, y) holds colour reference x | y << 8 | tag << 16, laid
// out in the stream's byte order, with a stride wider than its rows.
struct TestFrame {
    std::vector<std::uint8_t> bytes;
    StreamFrame frame;
    TestFrame(ScreenPoint origin, int w, int h, std::uint8_t tag, bool redFirst)
    {
        const std::size_t stride = static_cast<std::size_t>(w) * 4 + 12;
        bytes.assign(stride * static_cast<std::size_t>(h), 0xEE);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p
                    = bytes.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
                const std::uint8_t r = static_cast<std::uint8_t>(x), g = static_cast<std::uint8_t>(y),
                                   b = tag;
                p[0] = redFirst ? r : b;
                p[1] = g;
                p[2] = redFirst ? b : r;
                p[3] = 0x7F; // the padding byte never shows
            }
        }
        frame = { origin, w, h, bytes.data(), stride, redFirst };
    }
};

std::uint32_t ref(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8
        | static_cast<std::uint32_t>(b) << 16;
}

} // namespace

// Two monitors side by side with a gap below the smaller one: a block across both and off every
// edge takes each pixel from the monitor that shows it, in either byte order.
TEST(CopyBlock, TakesEachPixelFromItsMonitor)
{
    TestFrame left({ 0, 0 }, 4, 3, 1, false);
    TestFrame right({ 4, 0 }, 3, 2, 2, true);
    std::vector<std::uint32_t> out(6 * 4, 0);
    CopyBlock({ left.frame, right.frame }, 2, -1, 6, 4, out.data());
    const std::uint32_t o = kOffScreenColor;
    const std::vector<std::uint32_t> want {
        o, o, o, o, o, o, // row -1
        ref(2, 0, 1), ref(3, 0, 1), ref(0, 0, 2), ref(1, 0, 2), ref(2, 0, 2), o, // row 0
        ref(2, 1, 1), ref(3, 1, 1), ref(0, 1, 2), ref(1, 1, 2), ref(2, 1, 2), o, // row 1
        ref(2, 2, 1), ref(3, 2, 1), o, o, o, o, // row 2: below the right monitor
    };
    EXPECT_EQ(out, want);
}

TEST(CopyBlock, FarOffOrWithoutFramesIsOffScreen)
{
    TestFrame f({ 0, 0 }, 4, 4, 0, false);
    std::vector<std::uint32_t> out(4, 0);
    for (const ScreenPoint at :
        { ScreenPoint { INT32_MAX - 1, 0 }, ScreenPoint { INT32_MIN, INT32_MIN }, ScreenPoint { 4, 0 } }) {
        CopyBlock({ f.frame }, at.x, at.y, 2, 2, out.data());
        EXPECT_EQ(out, std::vector<std::uint32_t>(4, kOffScreenColor)) << at.x << "," << at.y;
    }
    f.frame.pixels = nullptr; // a stream whose buffer went back
    CopyBlock({ f.frame }, 0, 0, 2, 2, out.data());
    EXPECT_EQ(out, std::vector<std::uint32_t>(4, kOffScreenColor));
}

// The clipping every screen and presenter shares: edges that only touch, empty and negative sizes
// give nothing; negative origins and a rectangle reaching past the last coordinate are cut exactly.
TEST(ScreenRect, IntersectedCutsAtTheEdges)
{
    struct Case {
        ScreenRect a, b, want;
    };
    const Case cases[] = {
        { { 0, 0, 10, 10 }, { 2, 3, 4, 5 }, { 2, 3, 4, 5 } }, // inside
        { { -5, -5, 10, 10 }, { 0, 0, 100, 100 }, { 0, 0, 5, 5 } }, // a negative origin
        { { -20, -20, 10, 30 }, { -15, -30, 10, 15 }, { -15, -20, 5, 5 } }, // both negative
        { { 0, 0, 10, 10 }, { 10, 0, 5, 5 }, {} }, // touching on the right
        { { 0, 0, 10, 10 }, { 0, -5, 5, 5 }, {} }, // touching above
        { { 0, 0, 10, 10 }, { 9, 9, 5, 5 }, { 9, 9, 1, 1 } }, // one pixel in common
        { { 0, 0, 10, 10 }, { 2, 2, 0, 5 }, {} }, // no width
        { { 0, 0, 10, 10 }, { 2, 2, 5, -3 }, {} }, // a negative height
        { { 0, 0, 10, 10 }, { 5, 5, -4, 4 }, {} }, // a negative width reaching back in
        { { INT32_MAX - 4, 0, 100, 5 }, { 0, 0, INT32_MAX, 10 }, { INT32_MAX - 4, 0, 4, 5 } }, // past the end
        { { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX }, { -3, -3, 10, 10 },
            { -3, -3, 2, 2 } }, // ends at -1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersected(c.b), c.want) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.b.Intersected(c.a), c.want) << "either way round";
    }
}

// The arrow keys' probe: steps from the pointer, stays on the screen, keeps its offset while the
// pointer rests (a buffer that repeats the position), and drops it when the pointer moves.
TEST(ProbePoint, FollowsThePointerPlusTheKeysOffset)
{
    const ScreenRect screen { 0, 0, 100, 50 };
    ProbePoint probe;
    EXPECT_FALSE(probe.Known());
    probe.PointerAt({ 10, 20 });
    probe.MoveTo({ 11, 20 }, screen);
    probe.MoveTo({ 12, 19 }, screen);
    EXPECT_EQ(probe.At(), (ScreenPoint { 12, 19 }));
    probe.PointerAt({ 10, 20 });
    EXPECT_EQ(probe.At(), (ScreenPoint { 12, 19 }));
    probe.MoveTo({ 500, -3 }, screen);
    EXPECT_EQ(probe.At(), (ScreenPoint { 99, 0 }));
    probe.PointerAt({ 30, 40 });
    EXPECT_EQ(probe.At(), (ScreenPoint { 30, 40 }));
    EXPECT_EQ(probe.Pointer(), (ScreenPoint { 30, 40 }));
}

class RestoreToken : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tintwise-token.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { [[maybe_unused]] int rc = std::system(("rm -rf '" + dir_ + "'").c_str()); }
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {
        };
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    std::string dir_;
};

// The newest token replaces the old one in a file and folders only the owner may read.
TEST_F(RestoreToken, StoresTheNewestPrivately)
{
    const RestoreTokenFile file(dir_ + "/state/tintwise/screencast-token");
    EXPECT_EQ(file.Load(), "");
    ASSERT_TRUE(file.Store("3f2a-11_b"));
    EXPECT_EQ(file.Load(), "3f2a-11_b");
    ASSERT_TRUE(file.Store("c0ffee"));
    EXPECT_EQ(file.Load(), "c0ffee");
    EXPECT_EQ(modeOf(file.Path()), 0600u);
    EXPECT_EQ(modeOf(dir_ + "/state/tintwise"), 0700u);
    EXPECT_EQ(access((file.Path() + ".new").c_str(), F_OK), -1);
    ASSERT_TRUE(file.Store(""));
    EXPECT_EQ(access(file.Path().c_str(), F_OK), -1);
}

// What is not a plausible token is neither passed on nor written.
TEST_F(RestoreToken, RefusesWhatIsNotAToken)
{
    const RestoreTokenFile file(dir_ + "/token");
    for (const std::string& text : { std::string("a b"), std::string("x\n\ny"), std::string(300, 'a'),
             std::string("tok\0en", 6), std::string("--restore=$(id)") }) {
        std::ofstream(file.Path(), std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(file.Load(), "") << text;
        EXPECT_FALSE(file.Store(text)) << text;
    }
    std::ofstream(file.Path(), std::ios::trunc) << "good-token\r\n";
    EXPECT_EQ(file.Load(), "good-token");
    // a link is not followed to a file somewhere else
    ASSERT_EQ(unlink(file.Path().c_str()), 0);
    std::ofstream(dir_ + "/elsewhere") << "other";
    ASSERT_EQ(symlink((dir_ + "/elsewhere").c_str(), file.Path().c_str()), 0);
    EXPECT_EQ(file.Load(), "");
}

TEST(RestoreTokenPath, FollowsTheStateFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string oldState = state ? state : "", oldHome = home ? home : "";
    setenv("XDG_STATE_HOME", "/s", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(RestoreTokenFile::DefaultPath(), "/s/tintwise/screencast-token");
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(RestoreTokenFile::DefaultPath(), "/h/.local/state/tintwise/screencast-token");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(RestoreTokenFile::DefaultPath(), "/h/.local/state/tintwise/screencast-token");
    unsetenv("HOME"); // the password database's home, as for the other files
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(
        RestoreTokenFile::DefaultPath(), std::string(pw->pw_dir) + "/.local/state/tintwise/screencast-token");
    state ? setenv("XDG_STATE_HOME", oldState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    home ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}
