// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "colorconvert/colorconvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

struct Shown {
    long hue;
    long saturation;
    long value;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << s.hue << "/" << s.saturation << "/" << s.value;
}

// What the readout shows: degrees and percent, the products at long double, ties to even.
Shown shown(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    float h = -1;
    float s = -1;
    float v = -1;
    RgbToHsv(red, green, blue, h, s, v);
    return { std::lrint(static_cast<long double>(h) * 360), std::lrint(static_cast<long double>(s) * 100),
        std::lrint(static_cast<long double>(v) * 100) };
}

// A typed hue, saturation and lightness, divided as the fields divide them.
struct Typed {
    float h;
    float s;
    float v;
};

Typed typed(long degrees, long saturation, long lightness)
{
    return { static_cast<float>(static_cast<long double>(degrees) / 360),
        static_cast<float>(static_cast<long double>(saturation) / 100),
        static_cast<float>(static_cast<long double>(lightness) / 100) };
}

// A packed colour blue * 65536 + green * 256 + red as RRGGBB, the way users read it.
std::uint32_t rrggbb(std::int64_t packed)
{
    const auto c = static_cast<std::uint32_t>(packed);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

using SectorRoutine = std::int64_t (*)(const float&, const float&, const float&);
constexpr SectorRoutine kRoutines[6] = { HsvSector0ToColor, HsvSector1ToColor, HsvSector2ToColor,
    HsvSector3ToColor, HsvSector4ToColor, HsvSector5ToColor };

} // namespace

TEST(RgbToHsv, ShowsTheReadoutNumbers)
{
    const struct {
        std::uint32_t red, green, blue;
        Shown expected;
    } cases[] = {
        { 255, 0, 0, { 0, 100, 100 } },
        { 255, 255, 0, { 60, 100, 100 } },
        { 0, 255, 0, { 120, 100, 100 } },
        { 0, 255, 255, { 180, 100, 100 } },
        { 0, 0, 255, { 240, 100, 100 } },
        { 255, 0, 255, { 300, 100, 100 } },
        { 255, 0, 1, { 360, 100, 100 } }, // just short of a full turn
        { 255, 128, 0, { 30, 100, 100 } },
        { 51, 102, 153, { 210, 67, 60 } },
        { 200, 100, 50, { 20, 75, 78 } },
        { 128, 128, 128, { 0, 0, 50 } },
        { 255, 255, 255, { 0, 0, 100 } },
        { 1, 0, 0, { 0, 100, 0 } },
        { 0, 0, 0, { 0, 0, 0 } },
        // The two equal channels must cancel exactly; at double precision the hue comes out as 360.
        { 18, 1, 1, { 0, 94, 7 } },
        // Computed in floats alone this hue shows as 5.
        { 40, 3, 0, { 4, 100, 16 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.red, c.green, c.blue), c.expected) << c.red << ", " << c.green << ", " << c.blue;
}

// Two equal channels below the third lie on a sector bound exactly: every red above two equal
// lower channels (552222, FF2222) reads hue 0 as FF0000 does, never a turn short of it; the greens
// and blues of that form read 120 and 240.
TEST(RgbToHsv, TwoEqualLowChannelsLieOnTheBound)
{
    int wrong = 0;
    std::string first;
    for (std::uint32_t top = 1; top < 256; ++top) {
        for (std::uint32_t low = 0; low < top; ++low) {
            const struct {
                std::uint32_t r, g, b;
                long hue;
            } forms[] = { { top, low, low, 0 }, { low, top, low, 120 }, { low, low, top, 240 } };
            for (const auto& f : forms) {
                if (shown(f.r, f.g, f.b).hue != f.hue && ++wrong == 1)
                    first = std::to_string(f.r) + ", " + std::to_string(f.g) + ", " + std::to_string(f.b);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "the first: " << first;
}

TEST(RgbToHsv, StaysInRangeForChannelsAbove255)
{
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const std::uint32_t cases[][3] = {
        { 256, 0, 0 },
        { 300, 300, 7 },
        { 5, 1000, 200 },
        { 0, 0, 65535 },
        { kMax, 0, 0 },
        { kMax, kMax, kMax },
        { 256, 255, 254 },
    };
    for (const auto& c : cases) {
        float h = -1;
        float s = -1;
        float v = -1;
        RgbToHsv(c[0], c[1], c[2], h, s, v);
        for (float x : { h, s, v }) {
            EXPECT_GE(x, 0.0f) << c[0] << ", " << c[1] << ", " << c[2];
            EXPECT_LE(x, 1.0f) << c[0] << ", " << c[1] << ", " << c[2];
        }
    }
}

TEST(HsvToColor, GivesTheTypedColour)
{
    const struct {
        long degrees, saturation, lightness;
        int sector;
        std::uint32_t expected; // RRGGBB
    } cases[] = {
        { 0, 100, 100, 0, 0xFF0000 },
        { 60, 100, 100, 1, 0xFFFF00 }, // 60/360 as a float lies just above 1/6
        { 120, 100, 100, 2, 0x00FF00 },
        { 180, 100, 100, 3, 0x00FFFF },
        { 240, 100, 100, 4, 0x0000FF },
        { 300, 100, 100, 4, 0xFF00FF }, // 300/360 as a float lies just below 5/6
        { 360, 100, 100, 5, 0xFF0000 },
        { 359, 100, 100, 5, 0xFF0004 },
        { 30, 50, 100, 0, 0xFFBF80 },
        { 210, 40, 60, 3, 0x5C7A99 },
        { 0, 100, 50, 0, 0x800000 }, // 127.5 gives 128
        { 90, 100, 50, 1, 0x408000 },
        // Rounding once per step at long double; double precision gives 804D4D, floats 4C4C4C.
        { 360, 40, 50, 5, 0x804D4C },
        { 0, 0, 30, 0, 0x4D4D4D },
    };
    for (const auto& c : cases) {
        const Typed t = typed(c.degrees, c.saturation, c.lightness);
        const std::string label = std::to_string(c.degrees) + ", " + std::to_string(c.saturation) + ", "
            + std::to_string(c.lightness);
        EXPECT_EQ(HsvSector(t.h), c.sector) << label;
        EXPECT_EQ(rrggbb(kRoutines[c.sector](t.h, t.s, t.v)), c.expected) << label;
        EXPECT_EQ(HsvToColor(t.h, t.s, t.v), kRoutines[c.sector](t.h, t.s, t.v)) << label;
    }
}

TEST(HsvToColor, NoSaturationIsGreyAndNoLightIsBlackAtAnyHue)
{
    for (long degrees : { 0L, 45L, 60L, 137L, 180L, 275L, 300L, 359L, 360L }) {
        const Typed white = typed(degrees, 0, 100);
        EXPECT_EQ(rrggbb(HsvToColor(white.h, white.s, white.v)), 0xFFFFFFu) << degrees;
        for (long saturation : { 0L, 37L, 100L }) {
            const Typed black = typed(degrees, saturation, 0);
            EXPECT_EQ(HsvToColor(black.h, black.s, black.v), 0) << degrees << ", " << saturation;
        }
    }
}

TEST(HsvSector, ComparesAgainstTheExactBounds)
{
    // The bounds are 1/6, 1/3, 2/3 and 5/6 at long double precision, not their nearest floats.
    const struct {
        float h;
        int sector;
    } cases[] = {
        { 0.0f, 0 },
        { std::nextafter(static_cast<float>(1.0L / 6), 0.0f), 0 },
        { static_cast<float>(1.0L / 6), 1 },
        { std::nextafter(static_cast<float>(1.0L / 3), 0.0f), 1 },
        { static_cast<float>(1.0L / 3), 2 },
        { std::nextafter(0.5f, 0.0f), 2 },
        { 0.5f, 3 },
        { std::nextafter(static_cast<float>(2.0L / 3), 0.0f), 3 },
        { static_cast<float>(2.0L / 3), 4 },
        { static_cast<float>(5.0L / 6), 4 },
        { std::nextafter(static_cast<float>(5.0L / 6), 1.0f), 5 },
        { 1.0f, 5 },
        { -0.25f, 0 },
        { 7.0f, 5 },
        { std::numeric_limits<float>::quiet_NaN(), 5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HsvSector(c.h), c.sector) << c.h;
}

TEST(HsvToColor, PacksOutOfRangeChannelsAsTheyAre)
{
    const float one = 1;
    // Hue -1/6 in the red sector makes green -1: -255 * 256 borrows from blue and red stays 255.
    const float below = static_cast<float>(-1.0L / 6);
    EXPECT_EQ(HsvSector0ToColor(below, one, one), -255 * 256 + 255);
    // Value 1.5 makes red 382.5, which goes to the even 382 and carries into green.
    const float zero = 0;
    const float bright = 1.5f;
    EXPECT_EQ(HsvSector0ToColor(zero, one, bright), 382);
}

TEST(ColorConversion, RoundTripReturnsTheColourExactly)
{
    // Through the floats themselves every colour comes back; through the whole numbers the readout
    // shows it need not (336699 comes back as 326699).
    auto check = [](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        float h = 0;
        float s = 0;
        float v = 0;
        RgbToHsv(red, green, blue, h, s, v);
        return HsvToColor(h, s, v) == static_cast<std::int64_t>(blue * 65536 + green * 256 + red);
    };
    for (std::uint32_t r = 0; r <= 255; r += 51)
        for (std::uint32_t g = 0; g <= 255; g += 51)
            for (std::uint32_t b = 0; b <= 255; b += 51)
                EXPECT_TRUE(check(r, g, b)) << "web-safe " << r << ", " << g << ", " << b;
    for (std::uint32_t c = 0; c < (1u << 24); c += 97)
        EXPECT_TRUE(check(c & 0xFF, (c >> 8) & 0xFF, c >> 16)) << std::hex << c;
}
