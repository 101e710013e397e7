// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "colorconvert/colorformats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace
{

// Swaps the first and third bytes, because the tables are written as RRGGBB while the tested
// functions take red in the lowest byte: 0x2E8B57 becomes 0x578B2E. The masks drop anything above
// 24 bits.
constexpr std::uint32_t fromRRGGBB(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

// Clamping comes first because the inverse matrices can land slightly outside 0 to 1, and a
// negative int would set high bits when reference() ORs the channels together.
int channel(double encoded)
{
    return static_cast<int>(std::nearbyint(std::clamp(encoded, 0.0, 1.0) * 255));
}

// Packs red lowest, the order of the colours under test, so results compare directly with the
// loop's value: reference(1, 0, 0) is 0x0000FF.
std::uint32_t reference(double red, double green, double blue)
{
    return static_cast<std::uint32_t>(channel(red) | channel(green) << 8 | channel(blue) << 16);
}

// The way back, as a browser reads the texts: HSL by the formula of CSS Color 4, OKLCH through the
// inverse matrices that CSS Color 4 gives.
std::uint32_t fromHsl(double h, double s, double l)
{
    // One curve serves all three channels, shifted by n along a wheel of 12 steps of 30 degrees.
    // For hue 0, s 1 and l 0.5, f(0) has k = 0, the max gives -1 and the result is 1; f(8) and
    // f(4) both reach the cap of 1 and give 0, which is pure red.
    const auto f = [&](double n) {
        const double k = std::fmod(n + h / 30, 12);
        const double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({ k - 3, 9 - k, 1.0 }));
    };
    return reference(f(0), f(8), f(4));
}

// Takes L as a fraction and h in degrees. The matrices are written out here so that they check the
// forward conversion independently; only LinearToSrgb is shared with the code under test.
std::uint32_t fromOklch(double L, double C, double h)
{
    // Polar to rectangular form. With C at 0 both axes are 0, so the hue printed for a grey has no
    // effect.
    const double a = C * std::cos(h * std::numbers::pi / 180);
    const double b = C * std::sin(h * std::numbers::pi / 180);
    // Cubing undoes the cube root of the forward conversion; pow with exponent 3 keeps the sign of
    // a negative base.
    const double l = std::pow(L + 0.3963377773761749 * a + 0.2158037573099136 * b, 3);
    const double m = std::pow(L - 0.1055613458156586 * a - 0.0638541728258133 * b, 3);
    const double s = std::pow(L - 0.0894841775298119 * a - 1.2914855480194092 * b, 3);
    // Cone responses to XYZ; the fractions below then take XYZ to linear sRGB, one row per
    // channel.
    const double x = 1.2268798758459243 * l - 0.5578149944602171 * m + 0.2813910456659647 * s;
    const double y = -0.0405757452148008 * l + 1.1122868032803170 * m - 0.0717110580655164 * s;
    const double z = -0.0763729366746601 * l - 0.4214933324022432 * m + 1.5869240198367816 * s;
    return reference(LinearToSrgb(12831.0 / 3959 * x - 329.0 / 214 * y - 1974.0 / 3959 * z),
        LinearToSrgb(-851781.0 / 878810 * x + 1648619.0 / 878810 * y + 36519.0 / 878810 * z),
        LinearToSrgb(705.0 / 12673 * x - 2585.0 / 12673 * y + 705.0 / 667 * z));
}

} // namespace

TEST(ColorFormats, EveryFormatOfSomeColours)
{
    // Each row lists its texts in the order of kColorFormats, and the loop pairs them by index up
    // to that array's size. A format added or moved there needs the same change in every row and
    // in the length of texts. In the first row green is the largest channel, so the hue is 60 * (2
    // + (87 - 46) / 93), about 146.5.
    const struct {
        std::uint32_t rrggbb;
        const char* texts[7];
    } cases[] = {
        { 0x2E8B57,
            { "#2E8B57", "2E8B57", "0x2E8B57", "rgb(46 139 87)", "hsl(146.5 50.3% 36.3%)",
                "oklch(56.85% 0.11871 154.95)", "46, 139, 87" } },
        { 0x000000,
            { "#000000", "000000", "0x000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 0)", "0, 0, 0" } },
        { 0xFFFFFF,
            { "#FFFFFF", "FFFFFF", "0xFFFFFF", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 0)",
                "255, 255, 255" } },
        { 0xFF0000,
            { "#FF0000", "FF0000", "0xFF0000", "rgb(255 0 0)", "hsl(0 100% 50%)",
                "oklch(62.8% 0.25768 29.23)", "255, 0, 0" } },
        { 0x0000FF,
            { "#0000FF", "0000FF", "0x0000FF", "rgb(0 0 255)", "hsl(240 100% 50%)",
                "oklch(45.2% 0.31321 264.05)", "0, 0, 255" } },
        { 0x777777,
            { "#777777", "777777", "0x777777", "rgb(119 119 119)", "hsl(0 0% 46.7%)", "oklch(56.93% 0 0)",
                "119, 119, 119" } },
        // a red just short of a full turn of hue rounds to 0, not 360
        { 0xFF0001,
            { "#FF0001", "FF0001", "0xFF0001", "rgb(255 0 1)", "hsl(359.8 100% 50%)",
                "oklch(62.8% 0.25765 29.18)", "255, 0, 1" } },
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(kColorFormats); ++i)
            EXPECT_EQ(FormatColor(fromRRGGBB(c.rrggbb), kColorFormats[i]), c.texts[i])
                << std::hex << c.rrggbb << " as " << FormatLabel(kColorFormats[i]);
    }
    // only the low three bytes are a colour
    EXPECT_EQ(FormatColor(0xFF000000u | fromRRGGBB(0x123456), ColorFormat::HashHex), "#123456");
}

TEST(ColorFormats, KeysAndLabelsNameTheFormats)
{
    // Both the key and the label of a format must parse back to it, so no two formats may share
    // either text.
    for (ColorFormat f : kColorFormats) {
        EXPECT_EQ(ParseColorFormat(FormatKey(f)), f);
        EXPECT_EQ(ParseColorFormat(FormatLabel(f)), f);
    }
    // These spellings show that letter case does not matter.
    EXPECT_EQ(ParseColorFormat("OKLCH"), ColorFormat::CssOklch);
    EXPECT_EQ(ParseColorFormat("#rrggbb"), ColorFormat::HashHex);
    // Unknown text gives nullopt, not a default format, and a trailing blank is not trimmed away.
    for (const char* bad : { "", "lab", "hex ", "0X0", "rgba" })
        EXPECT_EQ(ParseColorFormat(bad), std::nullopt) << bad;
}

// The sample conversions of CSS Color 4's OKLCH examples (sRGB given to 0.01 percent) and its
// test of green; L and C must agree to 0.001 and the hue to 0.1 degree.
TEST(ColorFormats, OklchMatchesCssColor4Samples)
{
    // The channels are encoded sRGB from 0 to 1 and go in unrounded. The last row scales its
    // chroma because CSS gives it as a percentage, where 100% stands for 0.4: 44.215% is 0.17686.
    const struct {
        double red, green, blue;
        double L, C, h;
    } cases[] = {
        { 0.4906, 0.1387, 0.1590, 0.40101, 0.12332, 21.555 },
        { 0.7761, 0.3634, 0.0245, 0.59686, 0.15619, 49.7694 },
        { 0.6165, 0.5751, 0.0928, 0.65125, 0.13138, 104.097 },
        { 0.4073, 0.6512, 0.2235, 0.66016, 0.15546, 134.231 },
        { 0.3829, 0.6727, 0.9385, 0.72322, 0.12403, 247.996 },
        { 0.0, 128 / 255.0, 0.0, 0.51975, 0.4 * 0.44215, 142.495 },
    };
    for (const auto& c : cases) {
        const Oklch lch = OklchFromOklab(OklabFromSrgb(c.red, c.green, c.blue));
        EXPECT_NEAR(lch.L, c.L, 0.001) << c.red << " " << c.green << " " << c.blue;
        EXPECT_NEAR(lch.C, c.C, 0.001) << c.red << " " << c.green << " " << c.blue;
        // A plain difference works because the expected hues lie between 21 and 248 degrees. A
        // sample near 0 would need a comparison that wraps at 360.
        EXPECT_NEAR(lch.h, c.h, 0.1) << c.red << " " << c.green << " " << c.blue;
    }
    // white has no chroma; the OKLab axes at their ends
    const Oklab white = OklabOfColor(0xFFFFFFu);
    EXPECT_NEAR(white.L, 1, 1e-6);
    EXPECT_NEAR(white.a, 0, 1e-6);
    EXPECT_NEAR(white.b, 0, 1e-6);
}

// What is copied reads back as the same colour: one decimal of HSL and the OKLCH precision are
// enough for every 8-bit colour (every 61st here, a spread over all three channels).
TEST(ColorFormats, HslAndOklchTextsReadBackAsTheColour)
{
    // Here c is already in the packed order, red lowest, so nothing is swapped. As 61 is odd, the
    // low byte runs through all 256 values.
    for (std::uint32_t c = 0; c <= 0xFFFFFFu; c += 61) {
        double h = 0, s = 0, l = 0;
        // The count of 3 proves only that the numbers were read; sscanf does not report a missing
        // closing bracket. ASSERT stops at the first bad colour instead of repeating the failure
        // for thousands.
        ASSERT_EQ(
            std::sscanf(FormatColor(c, ColorFormat::CssHsl).c_str(), "hsl(%lf %lf%% %lf%%)", &h, &s, &l), 3);
        ASSERT_EQ(fromHsl(h, s / 100, l / 100), c) << FormatColor(c, ColorFormat::CssHsl);
        double L = 0, C = 0, hue = 0;
        ASSERT_EQ(
            std::sscanf(FormatColor(c, ColorFormat::CssOklch).c_str(), "oklch(%lf%% %lf %lf)", &L, &C, &hue),
            3);
        ASSERT_EQ(fromOklch(L / 100, C, hue), c) << FormatColor(c, ColorFormat::CssOklch);
    }
}

TEST(Contrast, WcagRatioOfKnownPairs)
{
    // The greys 0x777777 and 0x767676 are one step apart and fall on either side of 4.5:1, the
    // limit for normal text at AA and large text at AAA. The first two rows swap the colours,
    // since the ratio must not depend on their order.
    const struct {
        std::uint32_t a, b;
        const char* text;
        bool aa, aaLarge, aaa, aaaLarge;
    } cases[] = {
        { 0x000000, 0xFFFFFF, "21.00:1", true, true, true, true },
        { 0xFFFFFF, 0x000000, "21.00:1", true, true, true, true },
        { 0x777777, 0xFFFFFF, "4.48:1", false, true, false, false },
        { 0x767676, 0xFFFFFF, "4.54:1", true, true, false, true },
        { 0x595959, 0xFFFFFF, "7.00:1", true, true, true, true },
        { 0x0000FF, 0xFFFFFF, "8.59:1", true, true, true, true },
        { 0x336699, 0x336699, "1.00:1", false, false, false, false },
        // 2.998: shown two decimals it would read 3.00, yet it fails 3:1
        { 0x000000, 0x595959, "2.99:1", false, false, false, false },
    };
    for (const auto& c : cases) {
        const double ratio = ContrastRatio(fromRRGGBB(c.a), fromRRGGBB(c.b));
        EXPECT_EQ(ContrastRatioText(ratio), c.text) << std::hex << c.a << " on " << c.b;
        // The levels are taken from the unrounded ratio, not from the text.
        const WcagLevels levels = WcagLevelsOf(ratio);
        EXPECT_EQ(levels.aaNormal, c.aa) << std::hex << c.a << " on " << c.b;
        EXPECT_EQ(levels.aaLarge, c.aaLarge) << std::hex << c.a << " on " << c.b;
        EXPECT_EQ(levels.aaaNormal, c.aaa) << std::hex << c.a << " on " << c.b;
        EXPECT_EQ(levels.aaaLarge, c.aaaLarge) << std::hex << c.a << " on " << c.b;
    }
    EXPECT_DOUBLE_EQ(RelativeLuminance(0xFFFFFFu), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(0), 0.0);
}

// The test values published with APCA-W3 for the 0.0.98G constants: text first, then background.
TEST(Contrast, ApcaOfPublishedPairs)
{
    // The sign tells the polarity: dark text on a light ground is positive, light on dark
    // negative. Swapping a pair also changes the size, 63.06 against -68.54, so the argument order
    // matters, unlike in ContrastRatio.
    const struct {
        std::uint32_t text, background;
        double lc;
    } cases[] = {
        { 0x888888, 0xFFFFFF, 63.056469930209424 },
        { 0xFFFFFF, 0x888888, -68.54146436644962 },
        { 0x000000, 0xAAAAAA, 58.146262578561334 },
        { 0xAAAAAA, 0x000000, -56.24113336839742 },
        { 0x112233, 0xDDEEFF, 91.66830811481631 },
        { 0xDDEEFF, 0x112233, -93.06770049484275 },
        { 0x000000, 0xFFFFFF, 106.04067321268862 },
        { 0xFFFFFF, 0x000000, -107.88473318309848 },
        // below the low clip, and a pair too close to tell apart
        { 0x112233, 0x223344, 0 },
        { 0xFFFFFF, 0xFFFFFF, 0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ApcaContrast(fromRRGGBB(c.text), fromRRGGBB(c.background)), c.lc, 1e-9)
            << std::hex << c.text << " on " << c.background;
}

TEST(NearestName, ExactNamesAndTheNearestInOklab)
{
    // A colour with two names gives both in one string. The inexact rows lie a few steps from a
    // named colour; 0x777777 is 9 steps per channel from Gray (0x808080).
    const struct {
        std::uint32_t rrggbb;
        const char* name;
        bool exact;
    } cases[] = {
        { 0x2E8B57, "SeaGreen", true },
        { 0x000000, "Black", true },
        { 0x00FFFF, "Cyan or Aqua", true },
        { 0x2E8B58, "SeaGreen", false },
        { 0x010101, "Black", false },
        { 0xFE0000, "Red", false },
        { 0x7FFFD3, "Aquamarine", false },
        { 0x777777, "Gray", false },
    };
    for (const auto& c : cases) {
        const NearestName n = NearestColorName(fromRRGGBB(c.rrggbb));
        EXPECT_EQ(n.name, c.name) << std::hex << c.rrggbb;
        EXPECT_EQ(n.exact, c.exact) << std::hex << c.rrggbb;
        // Compared with 0 exactly: a named colour must have no rounding residue, and a single step
        // of blue, as in 0x2E8B58, must still give a distance.
        EXPECT_EQ(n.distance == 0, c.exact) << std::hex << c.rrggbb;
    }
}
