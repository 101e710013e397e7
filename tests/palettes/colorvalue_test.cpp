// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettedocument.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{

// Checks the two directions between a palette file's colour text and its number, and the cleaning
// of typed palette names. Red is the lowest byte and blue the third, so #FF8000 is 0x000080FF.
// Reading skips the first character, whatever it is, and takes at most six digits after it.
TEST(ColorValue, ReadsRedGreenBlueFromCharactersTwoToSeven)
{
    const struct {
        const char* text;
        // No value means that ReadColorValue must throw. Missing digits are allowed, wrong ones
        // are not: #123 gives red 12 and green 3, so 0x312, while #0000G is refused.
        std::optional<std::uint32_t> color;
    } cases[] = {
        { "#FF8000", 0x000080FF },
        { "#ff8000", 0x000080FF },
        { "#aBcDeF", 0x00EFCDAB },
        { "FF8000", 0x000000F8 }, // no leading character: everything shifts by one place
        { "#12", 0x00000012 },
        { "#123", 0x00000312 },
        { "#", 0 },
        { "", 0 },
        { "#01020304", 0x00030201 },
        { "\xc3\xa9"
          "010203",
            0x00030201 }, // the first character is skipped whole
        { "#GG0000", std::nullopt },
        { "#00GG00", std::nullopt },
        { "#0000G", std::nullopt },
        { "# 12345", std::nullopt },
        { "#-12345", std::nullopt },
        { "#12345\xc3\xa9", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.color) {
            EXPECT_EQ(ReadColorValue(c.text), *c.color);
        } else {
            EXPECT_THROW(ReadColorValue(c.text), PaletteError);
        }
    }
}

TEST(ColorValue, WritesTheLowThreeBytesAsUpperCaseRRGGBB)
{
    EXPECT_EQ(WriteColorValue(0x000080FF), "#FF8000");
    EXPECT_EQ(WriteColorValue(0x00ABCDEF), "#EFCDAB");
    // The top byte is not written, so this value comes out as black.
    EXPECT_EQ(WriteColorValue(0xFF000000), "#000000");
    EXPECT_EQ(WriteColorValue(0x12FFFFFF), "#FFFFFF");
    EXPECT_EQ(ReadColorValue(WriteColorValue(0x00123456)), 0x00123456u);
}

TEST(PaletteName, TypedNameLosesAmpersandsAndWhatXmlCannotCarry)
{
    const std::string e = "\xc3\xa9";
    std::string longName;
    // Each é takes two bytes, which shows that the limit counts characters: 300 of them are cut to
    // 255, or 510 bytes.
    for (int i = 0; i < 300; ++i) {
        longName += e;
    }
    std::string longest;
    for (int i = 0; i < 255; ++i) {
        longest += e;
    }
    // The last row fixes the order of the steps: the text is cut to 255 characters while the
    // ampersand still counts as one, and dropping it then leaves 254.
    const struct {
        std::string typed;
        std::string name;
    } cases[] = {
        { "R&D", "RD" },
        { "&&&", "" },
        { "", "" },
        { "tab\tand \"quotes\" <ok>", "tab\tand \"quotes\" <ok>" },
        { "bell\x07"
          "esc\x1b nul"
                + std::string(1, '\0'),
            "bellesc nul" },
        { "bad\xff"
          "byte\xc3",
            "badbyte" },
        { "no\xef\xbf\xbe"
          "nonchar \xf0\x9f\x8e\xa8",
            "nononchar \xf0\x9f\x8e\xa8" },
        { longName, longest },
        { "&" + longest, longest.substr(0, 254 * 2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CleanPaletteName(c.typed), c.name);
    }
}

} // namespace
