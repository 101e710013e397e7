// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "magnifier/colorproperties.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

// Swaps the outer bytes so that red ends in the low byte, where RedOf reads it: 0x336699 becomes
// 0x996633. Input bits above the lower 24 are dropped.
constexpr std::uint32_t fromRRGGBB(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

} // namespace

TEST(ColorProperties, ChannelsWebSafeDarkAndName)
{
    // Blue is everything above bit 15, unmasked, so a non-zero top byte widens it: 0x01000000
    // gives 256. The web-safe answer follows that wide value: 65535 is 51 * 1285 and passes, while
    // 256 leaves a remainder of 1 and fails.
    const struct {
        std::uint32_t color;
        std::uint32_t red, green, blue;
        bool webSafe, dark;
        const char* name;
    } cases[] = {
        { 0x00000000u, 0, 0, 0, true, true, "Black" }, { 0x00FFFFFFu, 255, 255, 255, true, false, "White" },
        { fromRRGGBB(0x00FFFF), 0, 255, 255, true, false, "Cyan or Aqua" },
        { fromRRGGBB(0xFF00FF), 255, 0, 255, true, false, "Magenta or Fuchia" },
        { fromRRGGBB(0x000080), 0, 0, 128, false, true, "Navy" },
        { fromRRGGBB(0xD3D3D3), 211, 211, 211, false, false, "LightGrey" },
        { fromRRGGBB(0x000001), 0, 0, 1, false, true, "" }, { 0x01000000u, 0, 0, 256, false, true, "" },
        { 0xFFFFFFFFu, 255, 255, 65535, true, false, "" },
        { fromRRGGBB(0x336699), 0x33, 0x66, 0x99, true, true, "" },
        { fromRRGGBB(0x336698), 0x33, 0x66, 0x98, false, true, "" },
        { fromRRGGBB(0x7FFFD3), 0x7F, 0xFF, 0xD3, false, false, "" }, // one step from Aquamarine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        EXPECT_EQ(RedOf(c.color), c.red);
        EXPECT_EQ(GreenOf(c.color), c.green);
        EXPECT_EQ(BlueOf(c.color), c.blue);
        EXPECT_EQ(IsWebSafe(c.color), c.webSafe);
        EXPECT_EQ(IsDarkColor(c.color), c.dark);
        EXPECT_EQ(NameOfColor(c.color), c.name);
    }
}

TEST(ColorProperties, DarkColorAtItsBounds)
{
    // Red or green at 201 is too bright on its own, and the sum of the channels may reach 350 but
    // not 351. Blue has no such limit: 255 alone is still dark.
    const struct {
        std::uint32_t r, g, b;
        bool dark;
    } cases[] = {
        { 200, 150, 0, true },
        { 200, 150, 1, false },
        { 201, 0, 0, false },
        { 0, 201, 0, false },
        { 0, 0, 255, true },
        { 100, 100, 150, true },
        { 100, 100, 151, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDarkColor(c.r | (c.g << 8) | (c.b << 16)), c.dark) << c.r << "," << c.g << "," << c.b;
}

// The search finds every entry by its value alone, and no two entries share a value or a name.
TEST(ColorProperties, EveryNamedColorIsFoundByItsValue)
{
    ASSERT_EQ(NamedColorCount(), 138u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < NamedColorCount(); ++i) {
        const NamedColor& entry = NamedColorAt(i);
        // Two names on one value would fail here, since the lookup can return just one of them.
        EXPECT_EQ(NameOfColor(fromRRGGBB(entry.rrggbb)), entry.name);
        // The top byte takes part in the comparison, so setting it must leave a named colour
        // without a name.
        EXPECT_EQ(NameOfColor(fromRRGGBB(entry.rrggbb) | 0x01000000u), "") << entry.name;
        names.insert(std::string(entry.name));
    }
    // The set drops duplicates, so a full count proves the names distinct.
    EXPECT_EQ(names.size(), 138u);
}
