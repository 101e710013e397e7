// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/colorfields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace
{

// Marks input that yields no colour at all. It has to differ from 0, which is a valid result:
// black.
constexpr auto kRefused = std::nullopt;

} // namespace

// Two digits are the least HexChannel writes, not the most: a wider value keeps its extra digit
// instead of being cut. DecimalText covers the full unsigned 32-bit range, so 0xFFFFFFFF must not
// come out as -1.
TEST(ColorFields, TextForms)
{
    EXPECT_EQ(HexChannel(0), "00");
    EXPECT_EQ(HexChannel(0x0F), "0F");
    EXPECT_EQ(HexChannel(0xAB), "AB");
    EXPECT_EQ(HexChannel(0x1FF), "1FF"); // a blue channel from a colour with a non-zero top byte
    EXPECT_EQ(DecimalText(255), "255");
    EXPECT_EQ(DecimalText(0x00FF0000), "16711680");
    EXPECT_EQ(DecimalText(0x00FFFFFF), "16777215");
    EXPECT_EQ(DecimalText(0xFFFFFFFF), "4294967295");
    EXPECT_EQ(RgbText(255, 0, 0), "FF0000");
    EXPECT_EQ(RgbText(0x33, 0x66, 0x98), "336698");
}

TEST(ColorFields, HsvForDisplay)
{
    // Each part is rounded on its own, and lightness is the largest channel as a percentage. For
    // 33 66 99 the hue is 240 - 30 = 210, the saturation 102 / 153 = 67 % and the lightness 153 /
    // 255 = 60 %. A hue of about 359.8 rounds up to 360 and is not wrapped to 0.
    const struct {
        std::uint32_t red, green, blue;
        HsvDisplay expected;
    } cases[] = {
        { 0xFF, 0x00, 0x00, { 0, 100, 100 } },
        { 0xFF, 0x00, 0x01, { 360, 100, 100 } }, // just short of a full turn
        { 0x33, 0x66, 0x99, { 210, 67, 60 } }, { 0x80, 0x80, 0x80, { 0, 0, 50 } },
        { 0x00, 0x00, 0x00, { 0, 0, 0 } },
        { 0x08, 0x03, 0x00, { 22, 100, 3 } }, // 22.5 degrees: ties go to even
    };
    for (const auto& c : cases) {
        const HsvDisplay shown = HsvForDisplay(c.red, c.green, c.blue);
        EXPECT_EQ(shown, c.expected) << RgbText(c.red, c.green, c.blue) << " shows " << shown.hue << "/"
                                     << shown.saturation << "/" << shown.lightness;
    }
}

TEST(ColorFields, HexParts)
{
    // Each part must be exactly two hexadecimal digits in either case. Blanks, signs and "0x" are
    // refused even where the length is right, and one bad part refuses the whole colour. Red goes
    // to the low byte, so 12 34 56 gives 0x563412.
    const struct {
        const char *red, *green, *blue;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "FF", "00", "00", 0x0000FF },
        { "12", "34", "56", 0x563412 },
        { "ff", "80", "00", 0x0080FF },
        { "F", "00", "00", kRefused },
        { "FF", "0", "00", kRefused },
        { "FF", "00", "", kRefused },
        { "GG", "00", "00", kRefused },
        { "FF", "00", "0G", kRefused },
        { " F", "00", "00", kRefused },
        { "-1", "00", "00", kRefused },
        { "FF", "+1", "00", kRefused },
        { "FFF", "00", "00", kRefused },
        { "0x", "00", "00", kRefused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromHexParts(c.red, c.green, c.blue), c.expected)
            << '"' << c.red << "\" \"" << c.green << "\" \"" << c.blue << '"';
}

TEST(ColorFields, RRGGBB)
{
    // Several refused rows, such as "-00001" and "0x1234", are six characters long, so a length
    // check alone is not enough: each character must be a digit.
    const struct {
        const char* text;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "FF0000", 0x0000FF },
        { "336699", 0x996633 },
        { "ff8000", 0x0080FF },
        { "000000", 0 },
        { "FF800", kRefused },
        { "FF80000", kRefused },
        { "", kRefused },
        { "GG0000", kRefused },
        { "  FFFF", kRefused },
        { "FFFF  ", kRefused },
        { "-00001", kRefused },
        { "0x1234", kRefused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromRRGGBB(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ColorFields, DecimalParts)
{
    // The number form is looser than the hexadecimal fields: leading blanks and "$" pass, trailing
    // blanks do not. The range 0 to 255 is checked per channel, because 256 in red would otherwise
    // carry into green.
    const struct {
        const char *red, *green, *blue;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "255", "0", "0", 0x0000FF },
        { "0", "128", "255", 0xFF8000 },
        { " 12", "0", "0", 0x00000C }, // leading blanks are part of the number forms
        { "$FF", "0", "0", 0x0000FF }, // so is hexadecimal behind "$"
        { "256", "0", "0", kRefused },
        { "0", "256", "0", kRefused },
        { "0", "0", "999", kRefused },
        { "0", "", "0", kRefused },
        { "  ", "0", "0", kRefused },
        { "12 ", "0", "0", kRefused },
        { "ab", "0", "0", kRefused },
        { "1.5", "0", "0", kRefused },
        { "-5", "0", "0", kRefused }, // would borrow from green
        { "0", "0", "-1", kRefused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromDecParts(c.red, c.green, c.blue), c.expected)
            << '"' << c.red << "\" \"" << c.green << "\" \"" << c.blue << '"';
}

TEST(ColorFields, HueSaturationLightness)
{
    // Both ends of the hue circle, 0 and 360, give red, and at saturation 0 the hue has no effect.
    // For 30, 50, 100 red is 255, blue is half of it, 127.5 rounded to 0x80, and green lies midway
    // at 191.25, or 0xBF, which packs to 0x80BFFF.
    const struct {
        const char *hue, *saturation, *lightness;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "0", "100", "100", 0x0000FF },
        { "360", "100", "100", 0x0000FF },
        { "120", "100", "100", 0x00FF00 },
        { "30", "50", "100", 0x80BFFF },
        { "137", "0", "100", 0xFFFFFF },
        { "359", "0", "100", 0xFFFFFF },
        { "200", "55", "0", 0x000000 },
        { "0", "100", "50", 0x000080 },
        { "361", "100", "100", kRefused },
        { "0", "101", "100", kRefused },
        { "0", "100", "101", kRefused },
        { "", "100", "100", kRefused },
        { "0", "", "100", kRefused },
        { "0", "100", "", kRefused },
        { "-5", "100", "100", kRefused },
        { "0", "-1", "50", kRefused },
        { "0", "50", "-1", kRefused },
        { "x", "50", "50", kRefused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromHsvParts(c.hue, c.saturation, c.lightness), c.expected)
            << '"' << c.hue << "\" \"" << c.saturation << "\" \"" << c.lightness << '"';

    // Shown again, the typed red reads 0 degrees; black reads 0 in all three fields.
    EXPECT_EQ(HsvForDisplay(0xFF, 0, 0).hue, 0);
    EXPECT_EQ(HsvForDisplay(0, 0, 0), (HsvDisplay { 0, 0, 0 }));
}

// Saturation and lightness go up in threes to 99 and then by one, so that the upper bound 100 is
// tried too. That makes 35 values each for every one of the 361 hues.
TEST(ColorFields, EveryTypedHueSaturationAndLightnessIsAColour)
{
    // No accepted entry may spill a channel into its neighbour or the top byte.
    for (int hue = 0; hue <= 360; ++hue)
        for (int saturation = 0; saturation <= 100; saturation += (saturation < 99 ? 3 : 1))
            for (int lightness = 0; lightness <= 100; lightness += (lightness < 99 ? 3 : 1)) {
                const auto color = ColorFromHsvParts(
                    std::to_string(hue), std::to_string(saturation), std::to_string(lightness));
                // An assertion that ends the test is needed here, because the next line
                // dereferences the optional.
                ASSERT_TRUE(color.has_value());
                ASSERT_LE(*color, 0x00FFFFFFu) << hue << ", " << saturation << ", " << lightness;
            }
}

TEST(ColorFields, PackedDecimal)
{
    // The number is the packed colour itself, with no bytes swapped, so 255 is pure red. 16777215
    // is the last value accepted; one more would set the top byte.
    const struct {
        const char* text;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        { "255", 0x0000FF },
        { "16711680", 0xFF0000 },
        { "16777215", 0xFFFFFF },
        { "0", 0 },
        { "$FFFFFF", 0xFFFFFF },
        { "16777216", kRefused },
        { "-1", kRefused },
        { "", kRefused },
        { " ", kRefused },
        { "abc", kRefused },
        { "99999999", kRefused },
        { "$FF000000", kRefused },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromDecimal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ColorFields, EveryFieldReadsBackWhatItShows)
{
    // The step adds 3 to red, 2 to green and 1 to blue, plus carries, so all three channels vary
    // over 255 colours without walking all 16 million. The hue fields are left out because their
    // rounding loses detail: FF0001 shows as 360, 100, 100, which reads back as FF0000.
    for (std::uint32_t color = 0; color <= 0x00FFFFFF; color += 0x010203) {
        const std::uint32_t red = color & 0xFF;
        const std::uint32_t green = (color >> 8) & 0xFF;
        // No mask is needed, as the loop keeps the top byte zero.
        const std::uint32_t blue = color >> 16;
        EXPECT_EQ(ColorFromHexParts(HexChannel(red), HexChannel(green), HexChannel(blue)), color);
        EXPECT_EQ(ColorFromRRGGBB(RgbText(red, green, blue)), color);
        EXPECT_EQ(ColorFromDecParts(DecimalText(red), DecimalText(green), DecimalText(blue)), color);
        EXPECT_EQ(ColorFromDecimal(DecimalText(color)), color);
    }
}

TEST(ColorFields, SnapChannel)
{
    // Values go to the nearest multiple of 51: a remainder of up to 25 rounds down, 26 or more
    // rounds up. The last band is short because 255 is itself a multiple.
    const struct {
        std::int32_t from, to, snapped;
    } bands[] = {
        { 0, 25, 0 },
        { 26, 76, 51 },
        { 77, 127, 102 },
        { 128, 178, 153 },
        { 179, 229, 204 },
        { 230, 255, 255 },
    };
    for (const auto& band : bands)
        for (std::int32_t value = band.from; value <= band.to; ++value)
            EXPECT_EQ(SnapChannel(value), band.snapped) << value;
    EXPECT_EQ(SnapChannel(152), 153); // 336698 snaps to 336699

    // Beyond a channel's range the remainder still decides, truncated towards zero.
    EXPECT_EQ(SnapChannel(281), 306);
    // A negative remainder never reaches 26, so negative values move towards zero: -30 has
    // remainder -30 and gives 0, -60 has remainder -9 and gives -51.
    EXPECT_EQ(SnapChannel(-30), 0);
    EXPECT_EQ(SnapChannel(-60), -51);
    // The remainder here is 25, so the value rounds down; rounding up would pass the 32-bit limit.
    EXPECT_EQ(SnapChannel(INT32_MAX), 2147483622); // and no overflow at either end
    EXPECT_EQ(SnapChannel(INT32_MIN), -2147483622);
}
